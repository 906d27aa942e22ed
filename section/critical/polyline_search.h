#pragma once

// The critical non-circular surface of a cross-section: polylines from an entry point to an
// exit point, their vertices moved by an optimisation until k settles. Every surface tried
// is concave upward (its slope never decreases along x), so that the mass above it can slide
// as a body without locking on itself, and stays above the lowest level.
//
// A surface is held by numbers between 0 and 1: where its two ends lie in their ranges, and
// how deep each interior vertex lies between the ground (or the chord, where that is lower)
// and the lowest level, at evenly spaced abscissae. The vertices so placed are then replaced
// by their lower convex hull, which every such set of numbers has, so the optimiser can move
// in a box and never meets a surface that is not concave upward.
//
// The search is deterministic by its seed: the starting surfaces are drawn from a generator
// of that seed, each by its own index, and each start is improved on one thread alone.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "section/critical/progress.h"
#include "section/critical/ranking.h"

namespace morv::section {

// The surfaces of a search by their numbers.
class PolylineShape {
 public:
  // `vertices` counts both ends; at least 2.
  PolylineShape(const Model& model, const SearchLimits& limits, int vertices);

  // 2 + the interior vertices: the left end, the right end, then each interior depth.
  int Dimensions() const { return vertices_; }
  // The surface of the numbers, or nothing when its left end would not lie left of its right.
  std::optional<PolylineSurface> At(const std::vector<double>& numbers) const;

 private:
  const Model& model_;
  SearchLimits limits_;
  int vertices_;
};

struct RankedPolyline {
  PolylineSurface surface;
  double k = 0;
  std::vector<double> numbers;  // where the shape put it
};

// The smaller k first, then the surface's vertices from the left.
bool ComesBefore(const RankedPolyline& first, const RankedPolyline& second);

// Two polylines are told apart when they lie more than 0.25 m apart somewhere along their
// length, or their ends do.
bool AreDistinct(const PolylineSurface& first, const PolylineSurface& second);

struct PolylineSearchSettings {
  unsigned threads = 1;
  SearchProgress* progress = nullptr;
  int vertices = 7;
  std::uint64_t seed = 1;
  int samples = 0;          // surfaces drawn at random first; 0: 400 for each number
  int starts = 8;           // best distinct of them that the optimiser improves
  double tolerance = 1e-4;  // on k, between two rounds of the optimiser
  int kept = 10;
};

struct PolylineSearchResult {
  std::vector<RankedPolyline> lowest;  // distinct, least k first; empty when none admissible
  std::uint64_t evaluated = 0;
  std::uint64_t admissible = 0;
  RefusalCounts counts;  // the surfaces evaluated by outcome, why refused included
  // What the optimiser is: its library and algorithm, for the output.
  std::string optimiser;
};

// Whether this build has the optimiser; without it the search refuses, with the reason.
bool HasPolylineSearch();
const char* PolylineSearchAbsence();

PolylineSearchResult FindCriticalPolyline(const Model& model, const SearchLimits& limits,
                                          const RankFunction& rank,
                                          const PolylineSearchSettings& settings);

// A number in [0, 1) drawn by the generator of `seed` at `index`, the same on every machine.
double DrawnNumber(std::uint64_t seed, std::uint64_t index);

}  // namespace morv::section
