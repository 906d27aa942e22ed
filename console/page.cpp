#include "console/page.h"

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

Page::Page() { cells_.fill(Cell{}); }

void Page::SetPixel(int pixelX, int pixelY, std::uint8_t colour) {
  if (pixelX < 0 || pixelX >= kPageWidth || pixelY < 0 || pixelY >= kPageHeight) return;
  pixels_[pixelY * kPageWidth + pixelX] = colour;
  cells_[(pixelY / kCellHeight) * kColumns + pixelX / kCellWidth].intact = false;
  Touch();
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
