#include "console/page.h"

#include <algorithm>
#include <cstring>

#include "console/painter.h"

namespace morv {

namespace {

// The EGA colour each index shows under the default palette. Index 0 is not listed here
// because it always shows the page's background colour.
constexpr std::array<int, 16> kDefaultPalette = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

// One of the two intensity bits of a primary: the high bit adds two thirds, the low bit one.
std::uint8_t Level(int ega64, int highBit, int lowBit) {
  int level = 0;
  if (ega64 & (1 << highBit)) level += 0xAA;
  if (ega64 & (1 << lowBit)) level += 0x55;
  return static_cast<std::uint8_t>(level);
}

}  // namespace

Rgb EgaColour(int ega64) {
  // The six bits read rgbRGB from the top: bits 0 to 2 are blue, green and red at two thirds
  // of full strength, bits 3 to 5 the same primaries at one third.
  return Rgb{Level(ega64, 2, 5), Level(ega64, 1, 4), Level(ega64, 0, 3)};
}

bool CellSet::AnyIn(int firstRow, int firstColumn, int lastRow, int lastColumn) const {
  // The columns of the block as a mask over each of the two words of a row.
  std::array<std::uint64_t, 2> block{};
  for (int word = 0; word < 2; ++word) {
    const int first = std::max(firstColumn - word * 64, 0);
    const int last = std::min(lastColumn - word * 64, 63);
    if (first > last) continue;
    const std::uint64_t upTo =
        last == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (last + 1)) - 1;
    block[word] = upTo & ~((std::uint64_t{1} << first) - 1);
  }
  for (int row = firstRow; row <= lastRow; ++row) {
    if ((rows_[row][0] & block[0]) || (rows_[row][1] & block[1])) return true;
  }
  return false;
}

void CellSet::ScrollUp() {
  for (int row = 0; row + 1 < kLastScrollingRow; ++row) rows_[row] = rows_[row + 1];
  rows_[kLastScrollingRow - 1] = {};
}

void TextGrid::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.begin() + (kLastScrollingRow * kColumns),
            cells_.begin());
  std::fill_n(cells_.begin() + (kLastScrollingRow - 1) * kColumns, kColumns, Cell{});
  intact_.ScrollUp();
}

void TextGrid::Clear() {
  cells_.fill(Cell{});
  intact_.ClearAll();
}

Page::Page() = default;

void Page::DrawLine(PixelPoint from, PixelPoint to, morv::Colour colour) {
  painter::StrikeLine(text_, from, to);
  Record(Kind::Line, colour, Shape{from, to});
}

void Page::DrawOutline(PixelPoint corner, PixelPoint opposite, morv::Colour colour) {
  const PixelPoint other{opposite.x, corner.y}, last{corner.x, opposite.y};
  DrawLine(corner, other, colour);
  DrawLine(other, opposite, colour);
  DrawLine(opposite, last, colour);
  DrawLine(last, corner, colour);
}

void Page::Fill(PixelPoint corner, PixelPoint opposite, morv::Colour colour) {
  painter::StrikeFill(text_, corner, opposite);
  Record(Kind::Fill, colour, Shape{corner, opposite});
}

void Page::DrawEllipse(PixelPoint centre, long double rx, long double ry, long double start,
                       long double span, morv::Colour colour) {
  painter::StrikeEllipse(text_, centre, rx, ry, start, span);
  Record(Kind::Ellipse, colour, Shape{centre, {}, rx, ry, start, span});
}

void Page::PutGlyph(int row, int column, std::uint8_t character, morv::Colour colour) {
  text_.Write(row - 1, column - 1, Cell{character, IndexOf(colour), true, true});
  Record(Step{Kind::Glyph, IndexOf(colour), character, static_cast<std::uint8_t>(row),
              static_cast<std::uint8_t>(column), 0});
}

void Page::ScrollUp() {
  text_.ScrollUp();
  Record(Step{Kind::Scroll, 0, 0, 0, 0, 0});
}

void Page::Clear() {
  text_.Clear();
  // Whatever was drawn before is wiped out, so it need never be drawn.
  pending_.clear();
  shapes_.clear();
  clearPending_ = true;
  Touch();
}

void Page::Record(Kind kind, morv::Colour colour, const Shape& shape) {
  shapes_.push_back(shape);
  Record(Step{kind, IndexOf(colour), 0, 0, 0, static_cast<std::uint32_t>(shapes_.size() - 1)});
}

void Page::Record(const Step& step) {
  pending_.push_back(step);
  Touch();
  // A screen that is never cleared and never looked at must not hold its drawing calls
  // without end; past this many they are carried out on the pixels.
  constexpr std::size_t kMostPending = 1 << 16;
  if (pending_.size() >= kMostPending) CatchUp();
}

void Page::CatchUp() const {
  if (clearPending_) {
    pixels_.fill(0);
    clearPending_ = false;
  }
  for (const Step& step : pending_) {
    const Shape* shape =
        step.kind == Kind::Glyph || step.kind == Kind::Scroll ? nullptr : &shapes_[step.shape];
    switch (step.kind) {
      case Kind::Line:
        painter::Line(pixels_, shape->first, shape->second, ColourOf(step.colour));
        break;
      case Kind::Fill:
        painter::Fill(pixels_, shape->first, shape->second, ColourOf(step.colour));
        break;
      case Kind::Ellipse:
        painter::Ellipse(pixels_, shape->first, shape->rx, shape->ry, shape->start, shape->span,
                         ColourOf(step.colour));
        break;
      case Kind::Glyph:
        painter::Glyph(pixels_, step.row, step.column, step.character, ColourOf(step.colour));
        break;
      case Kind::Scroll:
        painter::ScrollUp(pixels_);
        break;
    }
  }
  pending_.clear();
  shapes_.clear();
}

Rgb Page::Colour(int index) const {
  // Only the low four bits of a pixel choose its colour, as on the display itself.
  index &= 0x0F;
  return EgaColour(index == 0 ? background_ : kDefaultPalette[index]);
}

std::array<Rgb, 16> Page::Palette() const {
  std::array<Rgb, 16> palette;
  for (int index = 0; index < 16; ++index) palette[index] = Colour(index);
  return palette;
}

}  // namespace morv
