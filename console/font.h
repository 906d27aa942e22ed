#pragma once

#include <array>
#include <cstdint>

namespace morv {

// One glyph of the 8 x 14 code page 437 font: 14 rows from the top, the leftmost pixel in
// the highest bit.
using Glyph = std::array<std::uint8_t, 14>;

const Glyph& GlyphOf(std::uint8_t code);

}  // namespace morv
