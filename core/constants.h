#pragma once

namespace morv {

// The constants that both methods, their screens and their reports share, kept in one place
// so that they can never disagree. Decimal constants are single-precision values.

// Every table of both methods has 8 slots; slot 0 stays unused, as slices and sections are
// counted from 1.
inline constexpr int kTableSlots = 8;

// Degrees to radians, as both reports convert angles: multiply to go to radians, divide to
// go back. The circular method also converts its friction angles with it.
inline constexpr float kDegreesToRadians = 0.01745f;
// The half turn in radians as the general method writes it when it converts its friction
// angles, (f' * 3.1416) / 180: a constant of its own, not the 0.01745 above.
inline constexpr float kGeneralHalfTurn = 3.1416f;
// Unit weight of water, N/m3; the reports call it "1000*9.81".
inline constexpr float kYa = 9810;
// The coefficient a slope must reach to be called stable, on the screen and in the report.
inline constexpr float kAdmissibleCoefficient = 1.3f;
// The depth of the water table of a slice that has none, m.
inline constexpr float kNoWaterTable = 1000;

}  // namespace morv
