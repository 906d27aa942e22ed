#pragma once

// Where the points of the figures' window (-1, -1, 1, 1) fall on the 640 x 350 page, for the
// tests that look for a line at a point of a figure.

#include <cmath>

#include "console/page.h"

namespace morv::testing {

inline int PixelX(float x) { return static_cast<int>(std::nearbyint((x + 1.0) * 639 / 2)); }
inline int PixelY(float y) { return static_cast<int>(std::nearbyint((1.0 - y) * 349 / 2)); }

// A line of the colour passes within one pixel of the point: the rounding of a line's pixels
// may put it one pixel off the point's own.
inline bool ColourNear(const Page& page, float x, float y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (page.Pixel(PixelX(x) + dx, PixelY(y) + dy) == colour) return true;
  return false;
}

}  // namespace morv::testing
