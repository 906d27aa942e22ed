#pragma once

// What the searches of the cross-section hold fixed: where a surface may start and end, how
// deep it may go, and the one method whose k ranks the surfaces tried.

#include <functional>
#include <optional>

#include "section/section.h"

namespace morv::section {

// A closed interval of x or z, in metres.
struct Range {
  double low = 0, high = 0;
  bool Contains(double value) const { return value >= low && value <= high; }
  double Width() const { return high - low; }
};

// Where a search may look, with what the user gave and what was chosen from the section.
struct SearchLimits {
  Range entry;   // x of the surface's upper end, behind the crest
  Range exit;    // x of its lower end, at or beyond the toe
  double lowest = 0;  // no surface goes below this level
  bool entryGiven = false, exitGiven = false, lowestGiven = false;
  // +1 when the ground falls towards increasing x (the mass slides that way), -1 otherwise.
  int facing = 1;

  // The x range of the surface's left and right ends, whichever is the upper one.
  const Range& LeftEnds() const { return facing > 0 ? entry : exit; }
  const Range& RightEnds() const { return facing > 0 ? exit : entry; }
};

// The limits of a model where the user gave none: both ends anywhere along the ground, and
// the model's base as the lowest level or, without a base, as far below the ground's lowest
// point as the ground rises above it. Given ranges are clipped to the ground.
SearchLimits ChooseLimits(const Model& model, std::optional<Range> entry,
                          std::optional<Range> exit, std::optional<double> lowest);

// The k of a surface by the ranking method, or nothing when it is not admissible. Called
// from several threads at once.
using RankFunction = std::function<std::optional<double>(const Surface&)>;

// A surface is admissible when it slices (it meets the ground exactly twice, its mass is not
// empty, it stays above the base), its upper end lies in the entry range and its lower end in
// the exit range, the method converged to a positive k and no base has m_alpha below 0.2: at
// such a base the methods that divide by m_alpha give a k that means nothing, and a search
// would be drawn to it. A polyline must also have no negative effective normal force on any
// base: the optimiser otherwise finds shapes, steep at one end, on which the full-equilibrium
// methods converge to a k far below their neighbours' with the mass held up by tension. On a
// circle such a force near the crest is the ordinary effect of cohesion and is only reported.
RankFunction EngineRanking(const Model& model, Method method, int slices,
                           const SearchLimits& limits);

// The same test on slices already cut and solved, for the outputs of a surface found.
bool IsAdmissible(const Surface& surface, const SlicedSurface& sliced,
                  const MethodResult& result, const SearchLimits& limits);

}  // namespace morv::section
