#pragma once

#include <array>

#include "core/constants.h"

namespace morv {

// The limits of the circular method.
// The tallest slope the figure and the slices are meant for, m.
inline constexpr float kHighestSlope = 10;
// Six slices between the seven sections the program is limited to.
inline constexpr float kMostSlices = 6;

// The slope of the circular method, read once per run.
struct SlopeGeometry {
  float L = 0;
  float H = 0;
  float Yt = 0;         // reference saturated unit weight, N/m3
  float fPrime = 0;     // reference friction angle, degrees as typed
  float fPrimeRad = 0;  // the same in radians
  float c = 0;          // reference cohesion, N/m2
};

// One trial circle, in the frame with its origin at R, x towards P and y downwards.
struct TrialCircle {
  float b1 = 0;
  float b2 = 0;
  float R = 0;
  float span = 0;
  float rise = 0;
  float chord2 = 0;
  float Rmin = 0;  // the half chord plus 0.01 once shown
  float D = 0;     // x^2 + y^2 + D x + E y = 0
  float E = 0;
};

// The slices of the circular method: slices 1 to n in slots 1 to 6.
struct SliceTable {
  float n = 0;
  float dX = 0;
  float sumFs = 0;
  float sumFr = 0;
  float k = 0;
  std::array<float, kTableSlots> X{};
  std::array<float, kTableSlots> Y{};
  std::array<float, kTableSlots> z{};
  std::array<float, kTableSlots> h{};
  std::array<float, kTableSlots> Yt{};
  std::array<float, kTableSlots> fPrime{};  // radians
  std::array<float, kTableSlots> c{};
  std::array<float, kTableSlots> q{};
  std::array<float, kTableSlots> i{};  // radians
  std::array<float, kTableSlots> Fs{};
  std::array<float, kTableSlots> Fr{};
};

// One trial circle as its report shows it: the slope, the circle and its slices with their
// forces and k.
struct CircularAnalysis {
  SlopeGeometry slope;
  TrialCircle circle;
  SliceTable slices;
};

}  // namespace morv
