#pragma once

// The refinement of a search: a pattern search on the centimetre lattice, in the manner of
// Hooke and Jeeves, over any k of a lattice circle. It is apart from the circles themselves
// so that its moves can be checked on a function whose path is known.

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "slope_search/critical_circle.h"

namespace morv {

// The neighbours at the current steps, diagonals included, are explored and the best of them
// taken while it lowers k. After such a move the same move is made again from the new circle
// and its neighbours explored there; the moves so add up to the direction of a valley, which
// is then followed however slantwise it runs across the lattice. When no neighbour is better
// the steps are halved; at steps of 1 cm the neighbours reach two steps out.
class PatternSearch {
 public:
  // k of a circle of the space, NaN where the circle is not admissible. It is asked once for
  // each circle, and never for one outside the space.
  using CircleK = std::function<float(const LatticePoint&)>;

  PatternSearch(const SearchSpace& space, CircleK circleK)
      : space_(space), circleK_(std::move(circleK)) {}

  FoundCircle Run(FoundCircle start, int step1, int step2, int stepR);

 private:
  struct Steps {
    int b1, b2, R, reach;
  };

  FoundCircle Explore(const FoundCircle& centre, const Steps& steps);
  FoundCircle FollowPattern(FoundCircle base, FoundCircle next, const Steps& steps);
  void Try(const LatticePoint& at, FoundCircle& best);
  float KOf(const LatticePoint& at);
  static std::uint64_t Key(const LatticePoint& at);

  const SearchSpace& space_;
  CircleK circleK_;
  std::unordered_map<std::uint64_t, float> known_;
};

}  // namespace morv
