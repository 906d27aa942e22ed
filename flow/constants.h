#pragma once

#include <string_view>

namespace morv {

// The constants that both methods, their screens and their reports share, kept in one place
// so that they can never disagree. Decimal constants are single-precision values.

// Degrees to radians, as both reports convert angles: multiply to go to radians, divide to
// go back. The circular method also converts its friction angles with it.
inline constexpr float kDegreesToRadians = 0.01745f;
// Unit weight of water, N/m3; the reports call it "1000*9.81".
inline constexpr float kYa = 9810;
// The coefficient a slope must reach to be called stable, on the screen and in the report.
inline constexpr float kAdmissibleCoefficient = 1.3f;

// Only the one-letter answers "S" and "s" mean yes.
inline bool MeansYes(std::string_view answer) { return answer == "S" || answer == "s"; }

}  // namespace morv
