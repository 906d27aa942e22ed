#include "presenters/terminal_screen.h"

#include <optional>

#include "text/utf8.h"

namespace morv {

std::string CursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

std::string FrameUpdate(const TerminalFrame* previous, const TerminalFrame& next, GridPlace place,
                        ColourDepth depth) {
  std::string out;
  std::optional<TerminalCell> colours;  // the colours the terminal writes with now
  int nextIndex = -1;                   // where the terminal cursor stands, as a cell index
  for (int index = 0; index < static_cast<int>(next.size()); ++index) {
    const TerminalCell& cell = next[index];
    if (previous && (*previous)[index] == cell) continue;
    if (index != nextIndex || index % kColumns == 0) {
      out += CursorTo(place.top + index / kColumns, place.left + index % kColumns);
    }
    if (!colours || colours->foreground != cell.foreground ||
        colours->background != cell.background) {
      out += ColourSequence(cell.foreground, cell.background, depth);
      colours = cell;
    }
    AppendUtf8(out, cell.glyph);
    nextIndex = index + 1;
  }
  if (colours) out += "\x1b[0m";
  return out;
}

}  // namespace morv
