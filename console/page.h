#pragma once

#include <array>
#include <cstdint>

namespace morv {

inline constexpr int kPageWidth = 640;
inline constexpr int kPageHeight = 350;
inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 14;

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

// The graphics page: 640 x 350 pixels of colour indices 0 to 15 under the standard EGA
// default palette, and the 80 x 25 grid of text cells laid over it. Colour 0 shows the
// background colour, so changing the background recolours every colour-0 pixel at once.
class Page {
 public:
  Page();

  std::uint8_t Pixel(int pixelX, int pixelY) const { return pixels_[pixelY * kPageWidth + pixelX]; }
  void SetPixel(int pixelX, int pixelY, std::uint8_t colour);  // ignores points off the page
  const std::uint8_t* Pixels() const { return pixels_.data(); }
  std::uint8_t* MutablePixels() { return pixels_.data(); }

  // row 1 to 25, column 1 to 80
  const Cell& CellAt(int row, int column) const { return cells_[(row - 1) * kColumns + column - 1]; }
  Cell& MutableCellAt(int row, int column) { return cells_[(row - 1) * kColumns + column - 1]; }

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
  std::array<std::uint8_t, kPageWidth * kPageHeight> pixels_{};
  std::array<Cell, kRows * kColumns> cells_{};
  int background_ = 0;
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  std::uint64_t generation_ = 0;
};

}  // namespace morv
