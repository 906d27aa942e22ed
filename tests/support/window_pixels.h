#pragma once

// Where the points of the figures' window (-1, -1, 1, 1) fall on the 640 x 350 page, for the
// tests that follow a line of a figure as the screen scrolls.

#include <cmath>

namespace morv::test {

inline int PixelX(float x) { return static_cast<int>(std::nearbyint((x + 1.0) * 639 / 2)); }
inline int PixelY(float y) { return static_cast<int>(std::nearbyint((1.0 - y) * 349 / 2)); }

}  // namespace morv::test
