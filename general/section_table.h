#pragma once

#include <array>

#include "console/real.h"

namespace morv {

// The sections of the general method: slots 0 to 7, sections 1 to N, strip n between
// sections n and n+1. Nothing ever clears it during a run, so a correction keeps the rest.
struct SectionTable {
  float N = 0;
  float k = 0;
  float sumFs = 0;
  float sumFr = 0;
  std::array<float, 8> X{};
  std::array<float, 8> za{};
  std::array<float, 8> zb{};
  std::array<float, 8> zu{};
  std::array<float, 8> Yt{};
  std::array<float, 8> fPrime{};  // degrees, as typed
  std::array<float, 8> c{};
  std::array<float, 8> q{};
  std::array<float, 8> i{};  // per strip, radians
  std::array<float, 8> Fs{};
  std::array<float, 8> Fr{};
};

// Sections and strips are counted with a real, as N is typed and need not be whole: section n
// while n <= N, strip n while n <= N - 1.
inline bool IsSection(float n, const SectionTable& t) { return Ext(n) <= Ext(t.N); }
inline bool IsStrip(float n, const SectionTable& t) { return Ext(n) <= Ext(t.N) - 1; }

}  // namespace morv
