#include "presenters/terminal_picture.h"

#include <string_view>

#include "text/cp437.h"

namespace morv {

namespace {

struct PartGrid {
  int columns;
  int rows;
};

PartGrid GridOf(CellGlyphs glyphs) {
  return glyphs == CellGlyphs::Braille ? PartGrid{2, 4} : PartGrid{2, 3};
}

// The 14 pixel rows do not divide evenly, so the parts take whole pixel rows in turn
// (3, 4, 3, 4 for braille; 4, 5, 5 for sextants) rather than blending rows.
int PartOfPixelRow(int pixelRow, int partRows) {
  for (int part = 1; part < partRows; ++part)
    if (pixelRow < part * kCellHeight / partRows) return part - 1;
  return partRows - 1;
}

char32_t CharacterGlyph(std::uint8_t character) {
  if (character == 0 || character == ' ' || character == 255) return U' ';
  return UnicodeOf(character);
}

}  // namespace

CellGlyphs CellGlyphsOf(const char* variable) {
  return std::string_view(variable ? variable : "") == "sextant" ? CellGlyphs::Sextant
                                                                 : CellGlyphs::Braille;
}

char32_t BrailleOf(unsigned dots) {
  // Braille numbers its dots down the left column, then down the right one, and puts the
  // fourth row last.
  static constexpr int kDotBit[8] = {0, 3, 1, 4, 2, 5, 6, 7};
  unsigned code = 0;
  for (int part = 0; part < 8; ++part)
    if (dots & (1u << part)) code |= 1u << kDotBit[part];
  return U'\u2800' + code;
}

char32_t SextantOf(unsigned parts) {
  // The sextant block leaves out the four patterns that older blocks already have.
  switch (parts) {
    case 0:
      return U' ';
    case 0b010101:
      return U'\u258c';
    case 0b101010:
      return U'\u2590';
    case 0b111111:
      return U'\u2588';
    default:
      return U'\U0001FB00' + parts - 1 - (parts > 0b010101) - (parts > 0b101010);
  }
}

TerminalCell DrawCell(const Page& page, const std::array<Rgb, 16>& palette, int row, int column,
                      CellGlyphs glyphs) {
  const Rgb background = palette[0];
  const Cell& cell = page.CellAt(row, column);
  // A written character stays readable even when a figure is drawn across it later, as in
  // the review panel, whose outline crosses the slice's data line: the figure gives way.
  if (cell.written) {
    return TerminalCell{CharacterGlyph(cell.character), palette[cell.colour & 15], background};
  }
  PartGrid grid = GridOf(glyphs);
  unsigned parts = 0;
  std::array<int, 16> colourCount{};
  int left = (column - 1) * kCellWidth, top = (row - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    int partRow = PartOfPixelRow(y, grid.rows);
    for (int x = 0; x < kCellWidth; ++x) {
      std::uint8_t index = page.Pixel(left + x, top + y) & 15;
      if (palette[index] == background) continue;
      ++colourCount[index];
      parts |= 1u << (partRow * grid.columns + x * grid.columns / kCellWidth);
    }
  }
  if (parts == 0) return TerminalCell{U' ', background, background};
  int mostFrequent = 0;
  for (int index = 1; index < 16; ++index)
    if (colourCount[index] > colourCount[mostFrequent]) mostFrequent = index;
  char32_t glyph = glyphs == CellGlyphs::Braille ? BrailleOf(parts) : SextantOf(parts);
  return TerminalCell{glyph, palette[mostFrequent], background};
}

TerminalFrame DrawFrame(const Page& page, CellGlyphs glyphs) {
  const std::array<Rgb, 16> palette = page.Palette();
  TerminalFrame frame;
  frame.reserve(kRows * kColumns);
  for (int row = 1; row <= kRows; ++row)
    for (int column = 1; column <= kColumns; ++column)
      frame.push_back(DrawCell(page, palette, row, column, glyphs));
  return frame;
}

}  // namespace morv
