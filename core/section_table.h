#pragma once

#include <array>

#include "core/constants.h"
#include "core/real.h"

namespace morv {

// The most sections the general method takes.
inline constexpr float kMostSections = 7;

// The sections of the general method: slots 0 to 7, sections 1 to N, strip n between
// sections n and n+1. Nothing ever clears it during a run, so a correction keeps the rest.
struct SectionTable {
  float N = 0;
  float k = 0;
  float sumFs = 0;
  float sumFr = 0;
  std::array<float, kTableSlots> X{};
  std::array<float, kTableSlots> za{};
  std::array<float, kTableSlots> zb{};
  std::array<float, kTableSlots> zu{};
  std::array<float, kTableSlots> Yt{};
  std::array<float, kTableSlots> fPrime{};  // degrees, as typed
  std::array<float, kTableSlots> c{};
  std::array<float, kTableSlots> q{};
  std::array<float, kTableSlots> i{};  // per strip, radians
  std::array<float, kTableSlots> Fs{};
  std::array<float, kTableSlots> Fr{};
};

// Sections and strips are counted with a real, as N is typed and need not be whole: section n
// while n <= N, strip n while n <= N - 1.
inline bool IsSection(float n, const SectionTable& t) { return Ext(n) <= Ext(t.N); }
inline bool IsStrip(float n, const SectionTable& t) { return Ext(n) <= Ext(t.N) - 1; }

}  // namespace morv
