#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/colours.h"

namespace morv {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 350;
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;
// The last row a line end reaches: row 25 lies below the scrolling part of the screen.
inline constexpr int kLastScrollingRow = kRows - 1;

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Rgb&) const = default;
};

// One of the 64 colours an EGA monitor can show, by its 6-bit number (rgbRGB).
Rgb EgaColour(int ega64);

// What a text cell last received. `written` is false after a clear, until a character is
// written into the cell; `intact` turns false when graphics are drawn over it later, so a
// presenter knows whether the cell's pixels still show the character.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t colour = 0;
  bool written = false;
  bool intact = false;
};

// A point in whole pixels held as a real number, because a mapped point may lie so far off
// the page that it fits no int.
struct PixelPoint {
  long double x = 0;
  long double y = 0;
};

// A set of text cells, one bit each, row and column counted from 0. It lets a drawing
// find out at once whether any cell it might cover still shows its character alone.
class CellSet {
 public:
  void Add(int row, int column) { rows_[row][column / 64] |= Bit(column); }
  void Remove(int row, int column) { rows_[row][column / 64] &= ~Bit(column); }
  bool Has(int row, int column) const { return rows_[row][column / 64] & Bit(column); }
  // Whether the set holds a cell of the block between the two corners, both included.
  bool AnyIn(int firstRow, int firstColumn, int lastRow, int lastColumn) const;
  void ClearAll() { rows_ = {}; }
  // Rows 1 to 23 take the place of rows 0 to 22, and row 23 is left empty.
  void ScrollUp();

 private:
  static std::uint64_t Bit(int column) { return std::uint64_t{1} << (column % 64); }
  std::array<std::array<std::uint64_t, 2>, kRows> rows_{};
};

// The 80 x 25 text cells of a page, row and column counted from 0. The intact ones are also
// kept in a set, so that a drawing can skip the work of finding the cells it covers when none
// of them is intact.
class TextGrid {
 public:
  const Cell& At(int row, int column) const { return cells_[row * kColumns + column]; }
  // A character written: the cell shows it alone.
  void Write(int row, int column, Cell cell) {
    cells_[row * kColumns + column] = cell;
    intact_.Add(row, column);
  }
  // A pixel of a drawing fell in the cell.
  void DrawnOver(int row, int column) {
    if (!intact_.Has(row, column)) return;
    intact_.Remove(row, column);
    cells_[row * kColumns + column].intact = false;
  }
  bool AnyIntactIn(int firstRow, int firstColumn, int lastRow, int lastColumn) const {
    return intact_.AnyIn(firstRow, firstColumn, lastRow, lastColumn);
  }
  // Rows 1 to 23 move up by one and row 23 is blanked; row 24 stays.
  void ScrollUp();
  void Clear();

 private:
  std::array<Cell, kRows * kColumns> cells_{};
  CellSet intact_;
};

// The graphics page: 640 x 350 pixels of colour indices 0 to 15 under the standard EGA
// default palette, and the 80 x 25 grid of text cells laid over it. Colour 0 shows the
// background colour, so changing the background recolours every colour-0 pixel at once.
//
// The cells are kept up to date at every call. The pixels are made only when somebody looks
// at them: the drawing calls since the last clear are kept in order and carried out on the
// pixels at the next look, so a run that shows nothing draws nothing.
class Page {
 public:
  Page();

  // All the pixels as they stand after every drawing call so far, row by row.
  const std::uint8_t* Pixels() const {
    if (clearPending_ || !pending_.empty()) CatchUp();
    return pixels_.data();
  }
  std::uint8_t Pixel(int pixelX, int pixelY) const {
    return Pixels()[pixelY * kPageWidth + pixelX];
  }

  // row 1 to 25, column 1 to 80
  const Cell& CellAt(int row, int column) const { return text_.At(row - 1, column - 1); }

  // The drawing calls, in pixels of the page. A line has both end pixels and the parts off the
  // page are not drawn; a rectangle is given by two opposite corners.
  void DrawLine(PixelPoint from, PixelPoint to, morv::Colour colour);
  // The four sides of the rectangle.
  void DrawOutline(PixelPoint corner, PixelPoint opposite, morv::Colour colour);
  // Every pixel of the rectangle, sides included.
  void Fill(PixelPoint corner, PixelPoint opposite, morv::Colour colour);
  // The points (centre.x + rx cos t, centre.y - ry sin t) for t from start to start + span,
  // joined into a connected curve whose first and last pixels are the exact end points.
  void DrawEllipse(PixelPoint centre, long double rx, long double ry, long double start,
                   long double span, morv::Colour colour);
  // A character into its whole cell: glyph pixels in the colour, the rest colour 0. The cell
  // holds it, written and intact. row 1 to 25, column 1 to 80.
  void PutGlyph(int row, int column, std::uint8_t character, morv::Colour colour);
  // Moves text rows 2 to 24 up by one row, pixels and cells, and blanks row 24.
  void ScrollUp();
  // Every pixel colour 0 and every cell blank and unwritten.
  void Clear();

  // The EGA colour (0 to 63) that colour index 0 shows.
  int Background() const { return background_; }
  void SetBackground(int ega64) { background_ = ega64; }

  // The colour a pixel of this index shows now.
  Rgb Colour(int index) const;
  // All 16 colours as they show now.
  std::array<Rgb, 16> Palette() const;

  // Where the text cursor stands (row 1 to 25, column 1 to 81) when the program waits, so
  // that a presenter can show it at an entry. Moving it is no change of the picture.
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }
  void SetCursor(int row, int column) { cursorRow_ = row, cursorColumn_ = column; }

  // Grows by one at every change, so a presenter can skip an unchanged page.
  std::uint64_t Generation() const { return generation_; }
  void Touch() { ++generation_; }

 private:
  // One drawing call waiting for the pixels. The points and radii of lines, rectangles and
  // curves are kept beside, in `shapes_`; a glyph, the most frequent call, needs none.
  enum class Kind : std::uint8_t { Line, Fill, Ellipse, Glyph, Scroll };
  struct Step {
    Kind kind;
    std::uint8_t colour;
    std::uint8_t character;
    std::uint8_t row;
    std::uint8_t column;
    std::uint32_t shape;
  };
  struct Shape {
    PixelPoint first, second;  // the ends of a line, the corners of a fill, a curve's centre
    long double rx = 0, ry = 0, start = 0, span = 0;
  };

  void Record(Kind kind, morv::Colour colour, const Shape& shape);
  void Record(const Step& step);
  void CatchUp() const;

  TextGrid text_;
  mutable std::array<std::uint8_t, kPageWidth * kPageHeight> pixels_{};
  mutable bool clearPending_ = false;
  mutable std::vector<Step> pending_;
  mutable std::vector<Shape> shapes_;
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint64_t generation_ = 0;
};

}  // namespace morv
