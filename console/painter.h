#pragma once

// The raster work behind the console's drawing and text operations: lines, rectangles,
// ellipse arcs, glyphs into cells and the scrolling of the text rows. Everything here is in
// pixels of the page; the window mapping is the console's business.

#include <cstdint>

#include "console/page.h"

namespace morv::painter {

// A point in whole pixels held as a real number, because a mapped point may lie so far off
// the page that it fits no int.
struct PixelPoint {
  long double x = 0;
  long double y = 0;
};

// A straight line with both end pixels; the parts off the page are not drawn.
void Line(Page& page, PixelPoint from, PixelPoint to, std::uint8_t colour);
// The four sides of the rectangle between two opposite corners.
void Outline(Page& page, PixelPoint corner, PixelPoint opposite, std::uint8_t colour);
// Every pixel of the rectangle between two opposite corners, sides included.
void Fill(Page& page, PixelPoint corner, PixelPoint opposite, std::uint8_t colour);
// The points (centre.x + rx cos t, centre.y - ry sin t) for t from start to start + span,
// joined into a connected curve whose first and last pixels are the exact end points.
void Ellipse(Page& page, PixelPoint centre, long double rx, long double ry, long double start,
             long double span, std::uint8_t colour);

// Draws a character into its whole cell: glyph pixels in the colour, the rest colour 0.
// row 1 to 25, column 1 to 80.
void Glyph(Page& page, int row, int column, std::uint8_t character, std::uint8_t colour);
// Moves text rows 2 to 24 up by one row, pixels and cells, and blanks row 24.
void ScrollUp(Page& page);
// Every pixel colour 0 and every cell blank and unwritten.
void Clear(Page& page);

}  // namespace morv::painter
