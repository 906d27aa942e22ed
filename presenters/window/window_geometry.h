#pragma once

// The arithmetic of the window's picture, kept free of SDL so that it can be checked
// anywhere.

#include <algorithm>
#include <array>
#include <cstdint>

#include "console/page.h"

namespace morv {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The monitor showed the 640 x 350 page on a 4:3 tube, so its pixels were taller than
// wide. The picture is the largest 4:3 rectangle in the output, centred, with black bars
// on the two sides that are left over.
inline PictureRect FitPicture(int outputWidth, int outputHeight) {
  bool wide = outputWidth * 3 >= outputHeight * 4;
  int width = std::max(1, wide ? outputHeight * 4 / 3 : outputWidth);
  int height = std::max(1, wide ? outputHeight : outputWidth * 3 / 4);
  return PictureRect{(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

// The whole number each page pixel is first repeated by, along one axis, before the
// picture is filtered linearly to its final size. Rounding up makes that last step a
// reduction of less than half, which blends only the one output pixel at a pixel edge:
// edges stay sharp and every page row keeps the same height.
inline int WholeScale(int shownSize, int pageSize) {
  return std::max(1, (shownSize + pageSize - 1) / pageSize);
}

// The window's first size: the largest of a few comfortable 4:3 sizes that leaves room on
// the desktop, else a 4:3 rectangle that fills most of it.
inline PictureRect InitialWindowSize(int desktopWidth, int desktopHeight) {
  const int roomWidth = desktopWidth * 85 / 100, roomHeight = desktopHeight * 85 / 100;
  for (int width : {1280, 960, 640}) {
    if (width <= roomWidth && width * 3 / 4 <= roomHeight) return {0, 0, width, width * 3 / 4};
  }
  PictureRect fitted = FitPicture(roomWidth, roomHeight);
  return {0, 0, fitted.width, fitted.height};
}

// Where the text cursor is drawn at an entry: the bottom two pixel rows of its cell, as
// the monitor's underline cursor stood, mapped into the picture.
inline PictureRect CursorMark(const PictureRect& picture, int row, int column) {
  column = std::clamp(column, 1, kColumns);
  auto x = [&](int pixelX) { return picture.x + pixelX * picture.width / kPageWidth; };
  auto y = [&](int pixelY) { return picture.y + pixelY * picture.height / kPageHeight; };
  int left = x((column - 1) * kCellWidth), right = x(column * kCellWidth);
  int top = y(row * kCellHeight - 2), bottom = y(row * kCellHeight);
  return PictureRect{left, top, right - left, std::max(1, bottom - top)};
}

// The page does not say which colour the program writes in, so the cursor takes the colour
// of the character before it (the last one typed, or the prompt's), as the echo does.
inline int CursorColourIndex(const Page& page) {
  int row = std::clamp(page.CursorRow(), 1, kRows);
  int column = std::clamp(page.CursorColumn(), 1, kColumns + 1);
  for (int left : {column - 1, column}) {
    if (left < 1 || left > kColumns) continue;
    const Cell& cell = page.CellAt(row, left);
    if (cell.written) return cell.colour & 15;
  }
  return 15;
}

// The page's colour indices turned into 0xAARRGGBB through the colours they show now.
inline void PageToArgb(const Page& page, std::uint32_t* out, int pitchInPixels) {
  std::array<std::uint32_t, 16> argb;
  const std::array<Rgb, 16> palette = page.Palette();
  for (int index = 0; index < 16; ++index) {
    const Rgb& colour = palette[index];
    argb[index] = 0xff000000u | std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
                  colour.blue;
  }
  const std::uint8_t* pixels = page.Pixels();
  for (int y = 0; y < kPageHeight; ++y, out += pitchInPixels)
    for (int x = 0; x < kPageWidth; ++x) out[x] = argb[pixels[y * kPageWidth + x] & 15];
}

}  // namespace morv
