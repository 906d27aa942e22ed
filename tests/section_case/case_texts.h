#pragma once

// The pieces of a small cross-section case that the reader's tests put together: a slope of
// 10 m on one soil, and a circle through it.

#include <string>

namespace morv {

inline const std::string kHead =
    "units = \"kN\"\nground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]\n";
inline const std::string kSoil = "[[soil]]\nname = \"a\"\ngamma = 20\nc = 25\nphi = 20\n";
inline const std::string kLayer = "[[layer]]\nsoil = \"a\"\n";
inline const std::string kCircle = "[[surface]]\ncentre = [30, 22.5]\nradius = 20\n";

}  // namespace morv
