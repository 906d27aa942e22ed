#include "probability/analysis.h"

#include <cmath>
#include <stdexcept>

#include "core/parallel.h"
#include "section/critical/circle_search.h"
#include "section/critical/polyline_search.h"

namespace morv::probability {

namespace {

using namespace section;

Method MethodOf(const ProbabilityCase& found, const Surface& surface) {
  if (found.method) return *found.method;
  return std::holds_alternative<Circle>(surface) ? found.search.circleMethod
                                                 : found.search.polylineMethod;
}

// Surfaces the case gives are taken as they are: only the ground's ends limit them.
SearchLimits GivenSurfaceLimits(const Model& model) {
  SearchLimits limits = ChooseLimits(model, std::nullopt, std::nullopt, std::nullopt);
  limits.lowest = -std::numeric_limits<double>::max();
  return limits;
}

}  // namespace

std::string_view ModeKey(Mode mode) { return mode == Mode::Search ? "search" : "surface"; }

std::string EndingKey(SampleEnding ending, Refusal refusal) {
  switch (ending) {
    case SampleEnding::Found:
      return "k";
    case SampleEnding::Refused:
      return RefusalKey(refusal);
    case SampleEnding::NoSurface:
      return "no-admissible-surface";
    case SampleEnding::Invalid:
      return "invalid-sample";
  }
  return "k";
}

Analysis::Analysis(ProbabilityCase found, unsigned threads)
    : case_(std::move(found)), sampler_([&] {
        SampleDesign design;
        for (const RandomVariable& variable : case_.variables)
          design.variables.push_back(variable.distribution);
        design.correlations = case_.correlations;
        design.sampling = case_.sampling;
        design.seed = case_.seed;
        design.samples = case_.samples;
        return design;
      }()) {
  const SearchPlan& plan = case_.search;
  if (!case_.surfaces.empty()) {
    limits_ = GivenSurfaceLimits(case_.model);
    std::optional<RankedSurface> least;
    for (const Surface& surface : case_.surfaces) {
      const Method method = MethodOf(case_, surface);
      const RankOutcome outcome =
          EngineRanking(case_.model, method, case_.slices, limits_)(surface);
      if (outcome.Admissible() && (!least || outcome.k < least->k))
        least = RankedSurface{surface, outcome.k, method};
    }
    if (!least)
      throw std::runtime_error("nessuna delle superfici date ha un k con i valori del caso");
    deterministic_ = *least;
    return;
  }
  limits_ = ChooseLimits(case_.model, plan.entry, plan.exit, plan.lowest);
  std::optional<RankedSurface> critical =
      SearchModel(case_.model, plan.gridX, plan.gridZ, plan.gridLevels, threads, 8);
  if (!critical)
    throw std::runtime_error("nessuna superficie ammissibile nei limiti con i valori del caso");
  deterministic_ = *critical;
}

std::optional<RankedSurface> Analysis::SearchModel(const Model& model, int xCount, int zCount,
                                                   int levels, unsigned threads, int starts) const {
  const SearchPlan& plan = case_.search;
  std::optional<RankedSurface> least;
  if (plan.circles) {
    CircleSearchSettings settings;
    settings.threads = threads;
    settings.kept = 1;
    settings.starts = starts;
    const CircleSearchResult result =
        FindCriticalCircle(EngineRanking(model, plan.circleMethod, case_.slices, limits_),
                           ChooseCircleGrid(model, limits_, xCount, zCount, levels), settings);
    if (!result.lowest.empty())
      least =
          RankedSurface{result.lowest.front().circle, result.lowest.front().k, plan.circleMethod};
  }
  if (plan.polylines) {
    PolylineSearchSettings settings;
    settings.threads = threads;
    settings.vertices = plan.vertices;
    settings.seed = plan.seed;
    settings.kept = 1;
    // The critical circle, where the circles were searched, seeds the polylines.
    std::vector<Circle> circles;
    if (least)
      if (const auto* circle = std::get_if<Circle>(&least->surface)) circles.push_back(*circle);
    settings.seeds = SeedSurfaces(model, limits_, circles);
    const PolylineSearchResult result = FindCriticalPolyline(
        model, limits_, EngineRanking(model, plan.polylineMethod, case_.slices, limits_), settings);
    if (!result.lowest.empty() && (!least || result.lowest.front().k < least->k))
      least = RankedSurface{result.lowest.front().surface, result.lowest.front().k,
                            plan.polylineMethod};
  }
  return least;
}

SampleResult Analysis::Evaluate(const std::vector<double>& values,
                                std::optional<Surface>* surface) const {
  SampleResult result;
  Model model;
  try {
    model = BuildModel(WithValues(case_.model, case_.variables, values));
  } catch (const ModelError&) {
    result.ending = SampleEnding::Invalid;
    return result;
  }
  if (case_.mode == Mode::Surface) {
    const RankOutcome outcome =
        EngineRanking(model, deterministic_.method, case_.slices, limits_)(deterministic_.surface);
    if (!outcome.Admissible()) {
      result.ending = SampleEnding::Refused;
      result.refusal = outcome.refusal;
      return result;
    }
    result.k = outcome.k;
    return result;
  }
  const int grid = case_.search.sampleGrid;
  std::optional<RankedSurface> critical =
      SearchModel(model, grid, grid, grid, 1, case_.search.sampleStarts);
  if (!critical) {
    result.ending = SampleEnding::NoSurface;
    return result;
  }
  result.k = critical->k;
  if (surface) *surface = critical->surface;
  return result;
}

SampleResult Analysis::EvaluateSample(std::uint64_t sample, std::vector<double>& values,
                                      std::optional<Surface>* surface) const {
  values.resize(case_.variables.size());
  sampler_.Values(sample, values);
  return Evaluate(values, surface);
}

std::vector<SampleResult> Analysis::Run(
    std::uint64_t first, std::uint64_t count, unsigned threads,
    std::vector<std::pair<std::uint64_t, Surface>>* failed) const {
  std::vector<SampleResult> results(count);
  std::vector<std::optional<Surface>> surfaces(failed ? count : 0);
  // A sample on a fixed surface takes some tens of microseconds: they are handed out in runs.
  const std::size_t run = case_.mode == Mode::Surface ? 64 : 1;
  ForEachItemInRuns(count, run, threads, [&](std::size_t item) {
    std::vector<double> values;
    std::optional<Surface> surface;
    results[item] = EvaluateSample(first + item, values, failed ? &surface : nullptr);
    if (failed && results[item].ending == SampleEnding::Found && results[item].k < 1)
      surfaces[item] = std::move(surface);
  });
  if (failed)
    for (std::uint64_t item = 0; item < count; ++item)
      if (surfaces[item]) failed->emplace_back(first + item, *surfaces[item]);
  return results;
}

std::vector<double> Analysis::Means() const {
  std::vector<double> means;
  for (const RandomVariable& variable : case_.variables)
    means.push_back(variable.distribution.Mean());
  return means;
}

}  // namespace morv::probability
