#pragma once

// The raster work behind the page's drawing calls: lines, rectangles, ellipse arcs, glyphs
// into cells and the scrolling of the text rows, on the 640 x 350 pixels of a page. For the
// drawings that may cover text it also finds the cells they put a pixel in, without drawing,
// so that the cells stay exact while the pixels wait.

#include <array>
#include <cstdint>

#include "console/page.h"

namespace morv::painter {

using Raster = std::array<std::uint8_t, kPageWidth * kPageHeight>;

void Line(Raster& pixels, PixelPoint from, PixelPoint to, Colour colour);
void Fill(Raster& pixels, PixelPoint corner, PixelPoint opposite, Colour colour);
void Ellipse(Raster& pixels, PixelPoint centre, long double rx, long double ry, long double start,
             long double span, Colour colour);
// row 1 to 25, column 1 to 80.
void Glyph(Raster& pixels, int row, int column, std::uint8_t character, Colour colour);
// Moves the pixels of text rows 2 to 24 up by one row and blanks row 24.
void ScrollUp(Raster& pixels);

// Each marks as drawn over every cell of the grid the same drawing call puts a pixel in.
void StrikeLine(TextGrid& cells, PixelPoint from, PixelPoint to);
void StrikeFill(TextGrid& cells, PixelPoint corner, PixelPoint opposite);
void StrikeEllipse(TextGrid& cells, PixelPoint centre, long double rx, long double ry,
                   long double start, long double span);

}  // namespace morv::painter
