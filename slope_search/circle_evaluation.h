#pragma once

// One trial circle computed as the dialogue computes it, from b1, b2 and R to k, with no
// screen: the same functions of the circular method, in the same order, on the same floats.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/circular_tables.h"

namespace morv {

// What a search holds fixed: the slope, the seismic coefficient, the number of slices and
// the water table and load that the review gives every slice.
struct SearchSlope {
  SlopeGeometry slope;
  float C = 0;
  float n = 6;
  float h = kNoWaterTable;
  float q = 0;
};

enum class CircleVerdict : std::uint8_t {
  Admissible,
  NoChord,         // b1 + b2 + L = 0: the dialogue asks b1 and b2 again
  RadiusTooSmall,  // not above the half chord plus 0.01 m
  AboveGround,     // a slice with z < 0: the dialogue's warning
  NoDrivingForce,  // the driving forces add up to 0 or less
  // The resisting forces add up to 0 or less, so k <= 0: the dialogue shows such a k, but
  // no slope stands with it, and a search that ranked it would call nonsense critical.
  NoResistingForce,
  ArithmeticFailure,  // an overflow, a division by zero or the root of a negative number
};
inline constexpr std::size_t kCircleVerdictCount =
    static_cast<std::size_t>(CircleVerdict::ArithmeticFailure) + 1;

struct CircleOutcome {
  CircleVerdict verdict = CircleVerdict::Admissible;
  float k = 0;
};

// The slope as the dialogue holds it once L, H, Yt, f' and c are typed: f' in radians as well.
SlopeGeometry TypedSlope(float L, float H, float Yt, float fPrime, float c);

// The chord of the circles from R to P: span, rise, chord2 and Rmin with its margin, as the
// dialogue holds them when it asks R. Computed once for every radius tried on it.
struct CircleEnds {
  TrialCircle circle;
  // Admissible when the chord was built; otherwise why no circle can stand on it.
  CircleVerdict verdict = CircleVerdict::NoChord;
};
CircleEnds MeasureCircleEnds(const SearchSlope& search, float b1, float b2);

// The circle of radius R on those ends. Nothing is thrown: a failure of the arithmetic is
// the verdict ArithmeticFailure.
CircleOutcome EvaluateCircle(const SearchSlope& search, const CircleEnds& ends, float R);

// Everything the dialogue builds for one circle, for the outputs of the critical circle.
struct EvaluatedCircle {
  CircleOutcome outcome;
  TrialCircle circle;
  SliceTable slices;
};
EvaluatedCircle EvaluateCircleFully(const SearchSlope& search, float b1, float b2, float R);

// The slices, numbered from 1, whose own resisting force is negative (pore pressure above
// what the soil's weight and cohesion resist): their circle's k is still admissible, but it
// leans on slices that pull the circle back, and an engineer must be told.
std::vector<int> SlicesResistingNegatively(const SliceTable& slices);

}  // namespace morv
