#pragma once

// The search of the critical circle: the least k over the circles whose b1, b2 and R lie in
// three ranges of the centimetre lattice. A coarse grid over the whole space comes first, then
// a pattern search on the lattice from each of the grid's best distinct local minima.
//
// The result is the same whatever the number of threads: every circle's k goes into a slot of
// its own, and circles of equal k are ordered by b1, then b2, then R, the smallest first.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/parallel.h"
#include "slope_search/circle_evaluation.h"
#include "slope_search/lattice.h"

namespace morv {

struct SearchSpace {
  LatticeAxis b1, b2, R;
};

// A circle of the lattice, by its values in centimetres.
struct LatticePoint {
  int b1 = 0, b2 = 0, R = 0;
  friend bool operator==(const LatticePoint&, const LatticePoint&) = default;
};

struct FoundCircle {
  LatticePoint at;
  float k = 0;
};

// The order of the circles found: the smaller k first, then the smaller b1, b2 and R.
bool ComesBefore(const FoundCircle& first, const FoundCircle& second);

// Evenly spaced centimetres: first, first + step, ..., count of them.
struct GridAxis {
  int first = 0, step = 1, count = 0;
  int At(int index) const { return first + index * step; }
};

// At most `points` evenly spaced lattice values from the start of the axis, in steps of
// whole centimetres; every centimetre when the axis has no more than `points` of them.
GridAxis CoarseAxis(const LatticeAxis& axis, int points);

// The least k over R for each (b1, b2) of the coarse grid: leastK[b2Index * b1.count +
// b1Index], NaN where no circle was admissible.
struct SearchMap {
  GridAxis b1, b2;
  std::vector<float> leastK;
};

// Work done so far, for a progress bar: `done` grows from 0 to `total` while the search runs.
struct SearchProgress {
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
};

struct SearchSettings {
  unsigned threads = 1;
  SearchProgress* progress = nullptr;
  // Points of the coarse grid along each axis.
  int b1Points = 51, b2Points = 51, RPoints = 101;
  // Local minima of the grid refined, circles reported, and circles drawn beside the critical.
  int starts = 24, reported = 5, drawn = 10;
};

// Circles tried, counted by verdict, the admissible ones included.
class VerdictCounts : public CountsByKind<CircleVerdict, kCircleVerdictCount> {
 public:
  std::uint64_t Tried() const { return Total(); }
};

struct SearchResult {
  // The best distinct circles, least k first; empty when no circle was admissible.
  std::vector<FoundCircle> best;
  // The lowest distinct circles of the grid and the refinement together, for the drawing; the
  // first is best's first.
  std::vector<FoundCircle> lowest;
  std::uint64_t admissible = 0;  // admissible circles evaluated, the refinement's included
  std::uint64_t failures = 0;    // circles skipped because their arithmetic failed
  VerdictCounts verdicts;        // every circle evaluated, by its verdict
  // The least k of the coarse grid, which the best circle never exceeds.
  FoundCircle gridBest;
  SearchMap map;
};

SearchResult FindCriticalSlopeCircle(const SearchSlope& slope, const SearchSpace& space,
                                     const SearchSettings& settings);

}  // namespace morv
