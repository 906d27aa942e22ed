#include "slope_search/pattern_search.h"

#include <cmath>
#include <limits>

namespace morv {

FoundCircle PatternSearch::Run(FoundCircle start, int step1, int step2, int stepR) {
  FoundCircle base = start;
  known_[Key(start.at)] = start.k;
  for (;;) {
    const int reach = step1 == 1 && step2 == 1 && stepR == 1 ? 2 : 1;
    const Steps steps{step1, step2, stepR, reach};
    const FoundCircle next = Explore(base, steps);
    if (ComesBefore(next, base)) {
      base = FollowPattern(base, next, steps);
      continue;
    }
    if (reach == 2) return base;
    step1 = (step1 + 1) / 2;
    step2 = (step2 + 1) / 2;
    stepR = (stepR + 1) / 2;
  }
}

// The best of the circle and its neighbours at the steps.
FoundCircle PatternSearch::Explore(const FoundCircle& centre, const Steps& steps) {
  FoundCircle best = centre;
  for (int d1 = -steps.reach; d1 <= steps.reach; ++d1)
    for (int d2 = -steps.reach; d2 <= steps.reach; ++d2)
      for (int dR = -steps.reach; dR <= steps.reach; ++dR)
        Try({centre.at.b1 + d1 * steps.b1, centre.at.b2 + d2 * steps.b2,
             centre.at.R + dR * steps.R},
            best);
  return best;
}

// From `base` to the better `next`: the same move again, explored round its end, for as
// long as that lowers k. Returns the last circle that did.
FoundCircle PatternSearch::FollowPattern(FoundCircle base, FoundCircle next, const Steps& steps) {
  for (;;) {
    const LatticePoint ahead{2 * next.at.b1 - base.at.b1, 2 * next.at.b2 - base.at.b2,
                             2 * next.at.R - base.at.R};
    base = next;
    FoundCircle explored{ahead, std::numeric_limits<float>::infinity()};
    Try(ahead, explored);
    explored = Explore(explored, steps);
    if (!ComesBefore(explored, base)) return base;
    next = explored;
  }
}

// Takes the circle at `at` as the best when it is admissible and comes before it.
void PatternSearch::Try(const LatticePoint& at, FoundCircle& best) {
  if (!space_.b1.Contains(at.b1) || !space_.b2.Contains(at.b2) || !space_.R.Contains(at.R)) return;
  const float k = KOf(at);
  if (std::isnan(k)) return;
  const FoundCircle candidate{at, k};
  if (ComesBefore(candidate, best)) best = candidate;
}

// k of a lattice circle, each circle computed once.
float PatternSearch::KOf(const LatticePoint& at) {
  const auto [place, isNew] = known_.try_emplace(Key(at), 0.0f);
  if (isNew) place->second = circleK_(at);
  return place->second;
}

std::uint64_t PatternSearch::Key(const LatticePoint& at) {
  // Each value fits in 21 bits once offset: the ranges are limited to +-1000 m.
  constexpr std::uint64_t kOffset = 1 << 20;
  return ((at.b1 + kOffset) << 42) | ((at.b2 + kOffset) << 21) | (at.R + kOffset);
}

}  // namespace morv
