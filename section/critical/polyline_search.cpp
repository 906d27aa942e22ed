#include <nlopt.hpp>

#include <algorithm>
#include <limits>

#include "core/parallel.h"
#include "section/critical/polyline_search.h"

namespace morv::section {

namespace {

// What the optimiser sees of a surface that is not admissible: far above any k, and level,
// so that it steps back from it.
constexpr double kRefused = 1e6;

// One start improved by NLopt's Subplex (Rowan's subspace-searching simplex), a local
// derivative-free method that copes with a k that jumps where a slice edge crosses a break
// of the ground. Rounds of it are run from where the last one ended, each with its steps
// anew, until a round lowers k by less than the tolerance.
class LocalDescent {
 public:
  LocalDescent(const PolylineShape& shape, const RankFunction& rank)
      : shape_(shape), rank_(rank) {}

  RankedPolyline Run(RankedPolyline start, double tolerance) {
    best_ = start;
    const unsigned dimensions = static_cast<unsigned>(start.numbers.size());
    for (int round = 0; round < 6; ++round) {
      const double before = best_.k;
      nlopt::opt optimiser(nlopt::LN_SBPLX, dimensions);
      optimiser.set_lower_bounds(0.0);
      optimiser.set_upper_bounds(1.0);
      optimiser.set_min_objective(&LocalDescent::Objective, this);
      optimiser.set_ftol_abs(tolerance / 10);
      optimiser.set_xtol_abs(1e-5);
      optimiser.set_maxeval(400 * static_cast<int>(dimensions));
      optimiser.set_initial_step(round == 0 ? 0.05 : 0.02);
      std::vector<double> numbers = best_.numbers;
      double k = 0;
      try {
        optimiser.optimize(numbers, k);
      } catch (const nlopt::roundoff_limited&) {
        // The best surface met so far is kept below; a round ended by rounding is no fault.
      } catch (const std::runtime_error&) {
      }
      if (before - best_.k < tolerance) break;
    }
    return best_;
  }

  const RefusalCounts& counts() const { return counts_; }

 private:
  static double Objective(const std::vector<double>& numbers, std::vector<double>&, void* self) {
    return static_cast<LocalDescent*>(self)->Evaluate(numbers);
  }

  double Evaluate(const std::vector<double>& numbers) {
    const std::optional<PolylineSurface> surface = shape_.At(numbers);
    if (!surface) {
      counts_.Count(Refusal::EndsCrossed);
      return kRefused;
    }
    const RankOutcome found = rank_(*surface);
    counts_.Count(found.refusal);
    if (!found.Admissible()) return kRefused;
    const RankedPolyline candidate{*surface, found.k, numbers};
    if (ComesBefore(candidate, best_)) best_ = candidate;
    return found.k;
  }

  const PolylineShape& shape_;
  const RankFunction& rank_;
  RankedPolyline best_;
  RefusalCounts counts_;
};

std::vector<RankedPolyline> Distinct(const std::vector<RankedPolyline>& sorted,
                                     std::size_t most) {
  std::vector<RankedPolyline> kept;
  for (const RankedPolyline& candidate : sorted) {
    if (kept.size() == most) break;
    if (std::all_of(kept.begin(), kept.end(), [&](const RankedPolyline& other) {
          return AreDistinct(candidate.surface, other.surface);
        }))
      kept.push_back(candidate);
  }
  return kept;
}

}  // namespace

bool HasPolylineSearch() { return true; }
const char* PolylineSearchAbsence() { return ""; }

PolylineSearchResult FindCriticalPolyline(const Model& model, const SearchLimits& limits,
                                          const RankFunction& rank,
                                          const PolylineSearchSettings& settings) {
  const PolylineShape shape(model, limits, settings.vertices);
  const std::size_t dimensions = static_cast<std::size_t>(shape.Dimensions());
  const std::size_t samples = settings.samples > 0 ? static_cast<std::size_t>(settings.samples)
                                                   : 400 * dimensions;
  const std::size_t starts = static_cast<std::size_t>(std::max(1, settings.starts));
  Expect(settings.progress, samples + starts);
  // Each surface drawn is counted as it is ranked, with one atomic addition: a ranking costs
  // far more.
  SharedRefusalCounts tally;

  // The surfaces drawn at random, each into its own slot.
  std::vector<std::optional<RankedPolyline>> drawn(samples);
  ForEachItemInRuns(samples, 16, settings.threads, [&](std::size_t sample) {
    std::vector<double> numbers(dimensions);
    for (std::size_t index = 0; index < dimensions; ++index)
      numbers[index] = DrawnNumber(settings.seed, sample * dimensions + index);
    const std::optional<PolylineSurface> surface = shape.At(numbers);
    const RankOutcome found = surface ? rank(*surface) : RankOutcome{0, Refusal::EndsCrossed};
    tally.Count(found.refusal);
    if (found.Admissible()) drawn[sample] = RankedPolyline{*surface, found.k, numbers};
    Advance(settings.progress);
  });
  std::vector<RankedPolyline> found;
  for (std::optional<RankedPolyline>& surface : drawn)
    if (surface) found.push_back(std::move(*surface));
  std::sort(found.begin(), found.end(), ComesBefore);

  const std::vector<RankedPolyline> seeds = Distinct(found, starts);
  std::vector<RankedPolyline> improved(seeds.size());
  ForEachItem(seeds.size(), settings.threads, [&](std::size_t index) {
    LocalDescent descent(shape, rank);
    improved[index] = descent.Run(seeds[index], settings.tolerance);
    tally.Add(descent.counts());
    Advance(settings.progress);
  });
  Advance(settings.progress, starts - seeds.size());

  improved.insert(improved.end(), found.begin(), found.end());
  std::sort(improved.begin(), improved.end(), ComesBefore);
  PolylineSearchResult result;
  result.lowest = Distinct(improved, static_cast<std::size_t>(std::max(1, settings.kept)));
  result.counts = tally.Total();
  result.evaluated = result.counts.Evaluated();
  result.admissible = result.counts.Admissible();
  result.optimiser = "NLopt " + std::to_string(nlopt::version_major()) + "." +
                     std::to_string(nlopt::version_minor()) + ", Subplex (LN_SBPLX)";
  return result;
}

}  // namespace morv::section
