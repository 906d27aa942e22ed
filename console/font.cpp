#include "console/font.h"

#include <cstddef>
#include <iterator>

namespace morv {
namespace {

struct FontEntry {
  int code;
  Glyph glyph;
};

// Reached only while the font table is being built at compile time; calling a function
// that is not constexpr there stops the build at the faulty row.
inline void RowMayHoldOnlyInkAndBackground() {}

template <std::size_t Length>
constexpr std::uint8_t RowBits(const char (&row)[Length]) {
  static_assert(Length == 9, "every glyph row has exactly 8 pixels");
  std::uint8_t bits = 0;
  for (std::size_t column = 0; column < 8; ++column) {
    if (row[column] != '#' && row[column] != '.') RowMayHoldOnlyInkAndBackground();
    bits = static_cast<std::uint8_t>((bits << 1) | (row[column] == '#' ? 1 : 0));
  }
  return bits;
}

template <std::size_t... Lengths>
constexpr FontEntry Entry(int code, const char (&... rows)[Lengths]) {
  static_assert(sizeof...(rows) == 14, "every glyph has exactly 14 rows");
  return FontEntry{code, Glyph{RowBits(rows)...}};
}

constexpr FontEntry kFont[] = {
#define GLYPH(code, ...) Entry(code, __VA_ARGS__),
#include "console/font_cp437_8x14.inc"
#undef GLYPH
};

// The table is indexed by code, so it must list every code once, in order.
constexpr bool ListsEveryCodeOnceInOrder() {
  for (std::size_t index = 0; index < std::size(kFont); ++index) {
    if (kFont[index].code != static_cast<int>(index)) return false;
  }
  return true;
}

static_assert(std::size(kFont) == 256, "the font has one glyph for each of the 256 codes");
static_assert(ListsEveryCodeOnceInOrder(), "the glyphs are listed once each, in code order");

}  // namespace

const Glyph& GlyphOf(std::uint8_t code) { return kFont[code].glyph; }

}  // namespace morv
