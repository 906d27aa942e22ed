#pragma once

#include <array>
#include <vector>

#include "console/page.h"

namespace morv {

// How a cell without a character is drawn: braille (2 x 4 dots, in nearly every font) or
// sextants (2 x 3 blocks, more solid where the font has them).
enum class CellGlyphs { Braille, Sextant };

CellGlyphs CellGlyphsOf(const char* variable);

// What one terminal character cell shows.
struct TerminalCell {
  char32_t glyph = U' ';
  Rgb foreground;
  Rgb background;
  bool operator==(const TerminalCell&) const = default;
};

// The 80 x 25 cells, row by row.
using TerminalFrame = std::vector<TerminalCell>;

// A cell that a character was written into shows it, in its colour on the background, even
// where a figure was drawn across it later. Any other cell is a drawing of its 8 x 14 pixels: a dot
// (or block) is set when any pixel of its part of the cell differs from the background, and all of
// them take the colour that most of the cell's set pixels have.
TerminalCell DrawCell(const Page& page, const std::array<Rgb, 16>& palette, int row, int column,
                      CellGlyphs glyphs);
TerminalFrame DrawFrame(const Page& page, CellGlyphs glyphs);

// The characters for a pattern of parts, bit n for part n counted left to right, then top
// to bottom.
char32_t BrailleOf(unsigned dots);   // 8 bits, 2 x 4
char32_t SextantOf(unsigned parts);  // 6 bits, 2 x 3

}  // namespace morv
