#pragma once

#include <string>

#include "presenters/terminal_colour.h"
#include "presenters/terminal_picture.h"

namespace morv {

// Where the 80 x 25 grid stands on the terminal: the terminal row and column (from 1) of
// its top-left cell.
struct GridPlace {
  int top = 1;
  int left = 1;
};

// The bytes that bring the terminal from the previous frame to the next one: only the
// cells that changed, with a cursor move where a run of changed cells breaks and a colour
// change only where the colours differ. Without a previous frame every cell is sent.
std::string FrameUpdate(const TerminalFrame* previous, const TerminalFrame& next, GridPlace place,
                        ColourDepth depth);

// The sequence that moves the terminal's cursor to a terminal row and column (from 1).
std::string CursorTo(int row, int column);

}  // namespace morv
