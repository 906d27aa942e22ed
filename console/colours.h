#pragma once

#include <cstdint>

namespace morv {

// The 16 colours of the page by their names in the standard EGA palette. Colour 0 shows the
// settable background colour, so on the screen "black" is whatever the background is.
enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGrey,
  DarkGrey,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

inline constexpr int kColourCount = 16;

// The colour's index on the page, 0 to 15: what a pixel holds.
constexpr std::uint8_t IndexOf(Colour colour) { return static_cast<std::uint8_t>(colour); }

// The colour of an index already known to be 0 to 15 (a pixel's, or one the console checked).
constexpr Colour ColourOf(std::uint8_t index) { return static_cast<Colour>(index & 15); }

// The colour numbers the dialogue passes to the console, which checks them as the screen
// would: a number outside 0 to 15 is an illegal call there, so the console takes numbers and
// not the type. They are the indices of the colours of the same names.
inline constexpr int kBlack = IndexOf(Colour::Black);
inline constexpr int kBlue = IndexOf(Colour::Blue);
inline constexpr int kGreen = IndexOf(Colour::Green);
inline constexpr int kCyan = IndexOf(Colour::Cyan);
inline constexpr int kRed = IndexOf(Colour::Red);
inline constexpr int kMagenta = IndexOf(Colour::Magenta);
inline constexpr int kBrown = IndexOf(Colour::Brown);
inline constexpr int kLightGrey = IndexOf(Colour::LightGrey);
inline constexpr int kDarkGrey = IndexOf(Colour::DarkGrey);
inline constexpr int kLightBlue = IndexOf(Colour::LightBlue);
inline constexpr int kLightGreen = IndexOf(Colour::LightGreen);
inline constexpr int kLightCyan = IndexOf(Colour::LightCyan);
inline constexpr int kLightRed = IndexOf(Colour::LightRed);
inline constexpr int kLightMagenta = IndexOf(Colour::LightMagenta);
inline constexpr int kYellow = IndexOf(Colour::Yellow);
inline constexpr int kWhite = IndexOf(Colour::White);

}  // namespace morv
