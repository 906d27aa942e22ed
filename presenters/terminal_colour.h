#pragma once

#include <string>

#include "console/page.h"

namespace morv {

// How many colours the terminal can show: 24-bit where it says so through COLORTERM,
// otherwise the 256 of the xterm palette.
enum class ColourDepth { TrueColour, Palette256 };

ColourDepth ColourDepthOf(const char* colortermVariable);

// The nearest colour of the 6 x 6 x 6 cube and the grey ramp (16 to 255). The first 16
// are left out because every terminal theme paints them differently.
int Closest256(Rgb colour);

// The SGR sequence that sets both colours of the next characters.
std::string ColourSequence(Rgb foreground, Rgb background, ColourDepth depth);

}  // namespace morv
