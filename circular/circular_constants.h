#pragma once

// Constants and answers shared by the screens and the report of the circular method, kept
// in one place so that the two can never disagree.

#include <string_view>

namespace morv {

// Degrees to radians in the circular method: multiply to go to radians, divide to go back.
inline constexpr float kDegreesToRadians = 0.01745f;
// The coefficient a slope must reach to be called stable, on the screen and in the report.
inline constexpr float kAdmissibleCoefficient = 1.3f;

// Only the one-letter answers "S" and "s" to "ALTRO CERCHIO DI PROVA,S/N   " ask for
// another trial circle.
inline bool WantsAnotherCircle(std::string_view answer) { return answer == "S" || answer == "s"; }

}  // namespace morv
