#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

#include "text/utf8.h"

namespace morv {

namespace {

// What the display shows for the codes below 32: the graphic symbols of code page 437, not
// control characters, because every byte written to the screen is drawn as its glyph.
constexpr std::array<char32_t, 32> kLowSymbols = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kHouse = 0x2302;  // what code 127 shows

constexpr std::array<char32_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

using Pair = std::pair<char32_t, std::uint8_t>;

// Every character of the code page with its code, sorted by character for the way back. The
// ASCII controls come in twice: as themselves and as the symbols the screen shows for them.
std::array<Pair, 128 + 32 + 1 + 128> MakeReverse() {
  std::array<Pair, 128 + 32 + 1 + 128> pairs{};
  std::size_t next = 0;
  for (int code = 0; code < 128; ++code) pairs[next++] = {char32_t(code), std::uint8_t(code)};
  for (int code = 0; code < 32; ++code) pairs[next++] = {kLowSymbols[code], std::uint8_t(code)};
  pairs[next++] = {kHouse, 127};
  for (int code = 128; code < 256; ++code)
    pairs[next++] = {kHighHalf[code - 128], std::uint8_t(code)};
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

const std::array<Pair, 128 + 32 + 1 + 128>& Reverse() {
  static const auto pairs = MakeReverse();
  return pairs;
}

}  // namespace

char32_t UnicodeOf(std::uint8_t code) {
  if (code < 32) return kLowSymbols[code];
  if (code == 127) return kHouse;
  if (code < 128) return code;
  return kHighHalf[code - 128];
}

std::optional<std::uint8_t> Cp437Of(char32_t character) {
  const auto& pairs = Reverse();
  auto found = std::lower_bound(pairs.begin(), pairs.end(), Pair{character, 0});
  if (found == pairs.end() || found->first != character) return std::nullopt;
  return found->second;
}

std::string Cp437FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> character = NextUtf8(utf8, at);
    if (!character) continue;
    if (const auto code = Cp437Of(*character)) out += static_cast<char>(*code);
  }
  return out;
}

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (const char byte : cp437) AppendUtf8(out, UnicodeOf(static_cast<std::uint8_t>(byte)));
  return out;
}

}  // namespace morv
