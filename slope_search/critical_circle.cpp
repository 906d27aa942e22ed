#include "slope_search/critical_circle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <tuple>

#include "core/parallel.h"
#include "slope_search/pattern_search.h"

namespace morv {

namespace {

constexpr float kNone = std::numeric_limits<float>::quiet_NaN();

// The circles of each verdict, added up over the workers.
using Tally = SharedCounts<VerdictCounts, CircleVerdict>;

void Advance(const SearchSettings& settings) {
  if (settings.progress != nullptr) ++settings.progress->done;
}

// --- The coarse grid ------------------------------------------------------------------------

struct CoarseGrid {
  GridAxis b1, b2, R;
  // k of every grid circle, NaN where it is not admissible: index ((b2 * b1.count) + b1) *
  // R.count + R.
  std::vector<float> k;
  std::size_t Index(int b1Index, int b2Index, int RIndex) const {
    return (static_cast<std::size_t>(b2Index) * b1.count + b1Index) * R.count + RIndex;
  }
};

// All radii of the grid on one pair of ends, into that pair's own stretch of the grid.
void EvaluatePair(const SearchSlope& slope, const SearchSpace& space, CoarseGrid& grid,
                  std::size_t pair, Tally& tally) {
  const int b1Index = static_cast<int>(pair % grid.b1.count);
  const int b2Index = static_cast<int>(pair / grid.b1.count);
  const CircleEnds ends = MeasureCircleEnds(slope, space.b1.ValueAt(grid.b1.At(b1Index)),
                                            space.b2.ValueAt(grid.b2.At(b2Index)));
  VerdictCounts counts;
  for (int RIndex = 0; RIndex < grid.R.count; ++RIndex) {
    const CircleOutcome outcome = EvaluateCircle(slope, ends, space.R.ValueAt(grid.R.At(RIndex)));
    counts.Count(outcome.verdict);
    if (outcome.verdict == CircleVerdict::Admissible)
      grid.k[grid.Index(b1Index, b2Index, RIndex)] = outcome.k;
  }
  tally.Add(counts);
}

CoarseGrid EvaluateGrid(const SearchSlope& slope, const SearchSpace& space,
                        const SearchSettings& settings, Tally& tally) {
  CoarseGrid grid;
  grid.b1 = CoarseAxis(space.b1, settings.b1Points);
  grid.b2 = CoarseAxis(space.b2, settings.b2Points);
  grid.R = CoarseAxis(space.R, settings.RPoints);
  grid.k.assign(static_cast<std::size_t>(grid.b1.count) * grid.b2.count * grid.R.count, kNone);
  const std::size_t pairs = static_cast<std::size_t>(grid.b1.count) * grid.b2.count;
  // One unit for each pair of ends of the grid and one for each refinement.
  if (settings.progress != nullptr) settings.progress->total = pairs + settings.starts;
  ForEachItem(pairs, settings.threads, [&](std::size_t pair) {
    EvaluatePair(slope, space, grid, pair, tally);
    Advance(settings);
  });
  return grid;
}

FoundCircle GridCircle(const CoarseGrid& grid, int b1Index, int b2Index, int RIndex) {
  return {{grid.b1.At(b1Index), grid.b2.At(b2Index), grid.R.At(RIndex)},
          grid.k[grid.Index(b1Index, b2Index, RIndex)]};
}

// True when no admissible neighbour of the grid circle, diagonals included, has a smaller k.
bool IsLocalMinimum(const CoarseGrid& grid, int b1Index, int b2Index, int RIndex) {
  const float k = grid.k[grid.Index(b1Index, b2Index, RIndex)];
  for (int d1 = -1; d1 <= 1; ++d1)
    for (int d2 = -1; d2 <= 1; ++d2)
      for (int dR = -1; dR <= 1; ++dR) {
        const int i1 = b1Index + d1, i2 = b2Index + d2, iR = RIndex + dR;
        if (i1 < 0 || i2 < 0 || iR < 0 || i1 >= grid.b1.count || i2 >= grid.b2.count ||
            iR >= grid.R.count)
          continue;
        if (grid.k[grid.Index(i1, i2, iR)] < k) return false;
      }
  return true;
}

// The rows of b2 are looked through on all threads, each into its own list; the lists are
// joined in the order of the rows and sorted, whatever thread made them.
std::vector<FoundCircle> LocalMinima(const CoarseGrid& grid, unsigned threads) {
  std::vector<std::vector<FoundCircle>> rows(grid.b2.count);
  ForEachItem(rows.size(), threads, [&](std::size_t row) {
    const int i2 = static_cast<int>(row);
    for (int i1 = 0; i1 < grid.b1.count; ++i1)
      for (int iR = 0; iR < grid.R.count; ++iR)
        if (!std::isnan(grid.k[grid.Index(i1, i2, iR)]) && IsLocalMinimum(grid, i1, i2, iR))
          rows[row].push_back(GridCircle(grid, i1, i2, iR));
  });
  std::vector<FoundCircle> minima;
  for (const std::vector<FoundCircle>& row : rows)
    minima.insert(minima.end(), row.begin(), row.end());
  std::sort(minima.begin(), minima.end(), ComesBefore);
  return minima;
}

// Two circles are told apart when one of their values differs by more than `reach` cm.
bool FarApart(const LatticePoint& first, const LatticePoint& second, int reach1, int reach2,
              int reachR) {
  return std::abs(first.b1 - second.b1) > reach1 || std::abs(first.b2 - second.b2) > reach2 ||
         std::abs(first.R - second.R) > reachR;
}

// The best circles of `sorted` (already in the stated order), each far from those before it.
std::vector<FoundCircle> Distinct(const std::vector<FoundCircle>& sorted, std::size_t most,
                                  int reach1, int reach2, int reachR) {
  std::vector<FoundCircle> kept;
  for (const FoundCircle& candidate : sorted) {
    if (kept.size() == most) break;
    const bool apart = std::all_of(kept.begin(), kept.end(), [&](const FoundCircle& other) {
      return FarApart(candidate.at, other.at, reach1, reach2, reachR);
    });
    if (apart) kept.push_back(candidate);
  }
  return kept;
}

SearchMap MapOf(const CoarseGrid& grid) {
  SearchMap map{grid.b1, grid.b2, {}};
  map.leastK.assign(static_cast<std::size_t>(grid.b1.count) * grid.b2.count, kNone);
  for (int i2 = 0; i2 < grid.b2.count; ++i2)
    for (int i1 = 0; i1 < grid.b1.count; ++i1) {
      float& least = map.leastK[static_cast<std::size_t>(i2) * grid.b1.count + i1];
      for (int iR = 0; iR < grid.R.count; ++iR) {
        const float k = grid.k[grid.Index(i1, i2, iR)];
        if (!std::isnan(k) && !(least <= k)) least = k;
      }
    }
  return map;
}

// --- The refinement -------------------------------------------------------------------------

// k of a lattice circle for the pattern search, with the circles counted by verdict: the
// pattern search asks for each circle once.
class CircleCounter {
 public:
  CircleCounter(const SearchSlope& slope, const SearchSpace& space)
      : slope_(slope), space_(space) {}

  float operator()(const LatticePoint& at) {
    const CircleEnds ends =
        MeasureCircleEnds(slope_, space_.b1.ValueAt(at.b1), space_.b2.ValueAt(at.b2));
    const CircleOutcome outcome = EvaluateCircle(slope_, ends, space_.R.ValueAt(at.R));
    counts.Count(outcome.verdict);
    return outcome.verdict == CircleVerdict::Admissible ? outcome.k : kNone;
  }

  VerdictCounts counts;

 private:
  const SearchSlope& slope_;
  const SearchSpace& space_;
};

std::vector<FoundCircle> Refine(const SearchSlope& slope, const SearchSpace& space,
                                const CoarseGrid& grid, const std::vector<FoundCircle>& starts,
                                const SearchSettings& settings, Tally& tally) {
  std::vector<FoundCircle> refined(starts.size());
  ForEachItem(starts.size(), settings.threads, [&](std::size_t index) {
    CircleCounter counter(slope, space);
    PatternSearch search(space, std::ref(counter));
    refined[index] = search.Run(starts[index], grid.b1.step, grid.b2.step, grid.R.step);
    tally.Add(counter.counts);
    Advance(settings);
  });
  std::sort(refined.begin(), refined.end(), ComesBefore);
  return refined;
}

// The lowest distinct circles of the grid and the refinement together: the refinement mostly
// ends every start in the same valley, and the grid shows the circles around it.
std::vector<FoundCircle> LowestSeen(const CoarseGrid& grid, const std::vector<FoundCircle>& refined,
                                    int most) {
  std::vector<FoundCircle> seen = refined;
  for (int i2 = 0; i2 < grid.b2.count; ++i2)
    for (int i1 = 0; i1 < grid.b1.count; ++i1)
      for (int iR = 0; iR < grid.R.count; ++iR)
        if (!std::isnan(grid.k[grid.Index(i1, i2, iR)]))
          seen.push_back(GridCircle(grid, i1, i2, iR));
  std::sort(seen.begin(), seen.end(), ComesBefore);
  return Distinct(seen, static_cast<std::size_t>(most), 25, 25, 25);
}

}  // namespace

bool ComesBefore(const FoundCircle& first, const FoundCircle& second) {
  return std::tie(first.k, first.at.b1, first.at.b2, first.at.R) <
         std::tie(second.k, second.at.b1, second.at.b2, second.at.R);
}

GridAxis CoarseAxis(const LatticeAxis& axis, int points) {
  if (axis.empty()) return {axis.first(), 1, 0};
  const int span = axis.last() - axis.first();
  const int step = std::max(1, (span + points - 2) / std::max(1, points - 1));
  return {axis.first(), step, span / step + 1};
}

SearchResult FindCriticalSlopeCircle(const SearchSlope& slope, const SearchSpace& space,
                                     const SearchSettings& settings) {
  SearchResult result;
  Tally tally;
  const CoarseGrid grid = EvaluateGrid(slope, space, settings, tally);
  result.map = MapOf(grid);
  const std::vector<FoundCircle> minima = LocalMinima(grid, settings.threads);
  if (!minima.empty()) {
    result.gridBest = minima.front();
    // Minima closer than two grid steps belong to one valley and need one start only.
    const std::vector<FoundCircle> starts =
        Distinct(minima, settings.starts, 2 * grid.b1.step, 2 * grid.b2.step, 2 * grid.R.step);
    const std::vector<FoundCircle> refined = Refine(slope, space, grid, starts, settings, tally);
    // Valleys that lead to one circle, or to circles a few centimetres apart, are reported once.
    result.best = Distinct(refined, settings.reported, 25, 25, 25);
    result.lowest = LowestSeen(grid, refined, settings.drawn);
  }
  if (settings.progress != nullptr) settings.progress->done = settings.progress->total.load();
  result.verdicts = tally.Total();
  result.admissible = result.verdicts[CircleVerdict::Admissible];
  result.failures = result.verdicts[CircleVerdict::ArithmeticFailure];
  return result;
}

}  // namespace morv
