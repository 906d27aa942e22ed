/*
 * Turns 24-bit colours into the escape sequences that select them. ColourSequence joins two
 * ColourPart halves, and each half either writes red, green and blue directly or first reduces
 * them to a palette index with Closest256. No state is kept, so callers pass the depth each time.
 */
#include "presenters/terminal_colour.h"

#include <array>
#include <string_view>

namespace morv {

namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int SquaredDistance(Rgb a, int red, int green, int blue) {
  int dr = a.red - red, dg = a.green - green, db = a.blue - blue;
  return dr * dr + dg * dg + db * db;
}

std::string ColourPart(int selector, Rgb colour, ColourDepth depth) {
  if (depth == ColourDepth::TrueColour) {
    return std::to_string(selector) + ";2;" + std::to_string(colour.red) + ";" +
           std::to_string(colour.green) + ";" + std::to_string(colour.blue);
  }
  return std::to_string(selector) + ";5;" + std::to_string(Closest256(colour));
}

}  // namespace

ColourDepth ColourDepthOf(const char* colortermVariable) {
  std::string_view value = colortermVariable ? colortermVariable : "";
  return value == "truecolor" || value == "24bit" ? ColourDepth::TrueColour
                                                  : ColourDepth::Palette256;
}

int Closest256(Rgb colour) {
  int best = 16;
  int bestDistance = SquaredDistance(colour, 0, 0, 0);
  auto consider = [&](int index, int red, int green, int blue) {
    int distance = SquaredDistance(colour, red, green, blue);
    // Only a strictly smaller distance wins, so on a tie the earlier index is kept, a cube colour
    // before a grey.
    if (distance < bestDistance) best = index, bestDistance = distance;
  };
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        consider(16 + 36 * r + 6 * g + b, kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]);
  // The greys run from 8 to 238. For 128,128,128 the cube's best is level 135 at distance 147,
  // while step 12 matches exactly and gives 244.
  for (int step = 0; step < 24; ++step) {
    int level = 8 + 10 * step;
    consider(232 + step, level, level, level);
  }
  return best;
}

std::string ColourSequence(Rgb foreground, Rgb background, ColourDepth depth) {
  return "\x1b[" + ColourPart(38, foreground, depth) + ";" + ColourPart(48, background, depth) +
         "m";
}

}  // namespace morv
