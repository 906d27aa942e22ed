#pragma once

#include <array>
#include <string>

namespace morv {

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

// The depth of the water table of a slice that has none, m.
inline constexpr float kNoWaterTable = 1000;

// The slices of the circular method: slots 0 to 7, slices 1 to n.
struct SliceTable {
  float n = 0;
  float dX = 0;
  float sumFs = 0;
  float sumFr = 0;
  float k = 0;
  std::array<float, 8> X{};
  std::array<float, 8> Y{};
  std::array<float, 8> z{};
  std::array<float, 8> h{};
  std::array<float, 8> Yt{};
  std::array<float, 8> fPrime{};  // radians
  std::array<float, 8> c{};
  std::array<float, 8> q{};
  std::array<float, 8> i{};  // radians
  std::array<float, 8> Fs{};
  std::array<float, 8> Fr{};
};

// Everything the circular method keeps for a run.
struct CircularState {
  SlopeGeometry slope;
  TrialCircle circle;
  SliceTable slices;
  // The last answer to "ALTRO CERCHIO DI PROVA,S/N   "; it decides between the full and the
  // short report.
  std::string anotherCircleAnswer;
  // Set once the run's archive holds a full report. A circle refused for want of driving
  // forces writes nothing, so the next report must still be the full one with its cover.
  bool fullReportWritten = false;
};

}  // namespace morv
