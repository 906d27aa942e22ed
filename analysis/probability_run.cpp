#include "analysis/probability_run.h"

#include <chrono>

#include "analysis/section_search.h"

namespace morv {

probability::ProbabilityCase ProbabilityCaseOf(const SectionSearchCase& found) {
  const ProbabilityKeys& keys = *found.probability;
  probability::ProbabilityCase problem;
  problem.model = found.section.model;
  problem.slices = found.section.slices;
  problem.mode = keys.mode;
  problem.variables = keys.variables;
  problem.sampling = keys.sampling;
  problem.seed = keys.seed;
  problem.samples = keys.samples;
  problem.correlations = keys.correlations;
  problem.below = keys.below;
  // The surfaces the case gives are the fixed ones of the surface mode; the search mode looks
  // for each sample's own.
  if (keys.mode == probability::Mode::Surface) problem.surfaces = found.section.surfaces;
  problem.method = keys.method;
  probability::SearchPlan& plan = problem.search;
  plan.circles = found.search.circles;
  plan.polylines = found.search.polylines;
  plan.circleMethod = keys.method.value_or(RankingMethod(found.search, true));
  plan.polylineMethod = keys.method.value_or(RankingMethod(found.search, false));
  plan.entry = found.search.entry;
  plan.exit = found.search.exit;
  plan.lowest = found.search.lowest;
  plan.gridX = found.search.gridX;
  plan.gridZ = found.search.gridZ;
  plan.gridLevels = found.search.gridLevels;
  plan.sampleGrid = keys.grid;
  plan.vertices = found.search.vertices;
  plan.seed = found.search.seed;
  return problem;
}

ProbabilityOutcome RunProbability(const SectionSearchCase& found, ProbabilityBlock block,
                                  unsigned threads) {
  const auto start = std::chrono::steady_clock::now();
  ProbabilityOutcome outcome;
  outcome.problem = ProbabilityCaseOf(found);
  outcome.block = block;
  std::optional<probability::Analysis> analysis;
  try {
    analysis.emplace(outcome.problem, threads);
  } catch (const std::runtime_error& error) {
    throw ProbabilityError(error.what());
  }
  outcome.deterministic = analysis->Deterministic();
  const std::uint64_t samples = outcome.problem.samples;
  outcome.first = block.First(samples);
  const bool search = outcome.problem.mode == probability::Mode::Search;
  outcome.samples = analysis->Run(outcome.first, block.End(samples) - outcome.first, threads,
                                  search ? &outcome.failed : nullptr);
  outcome.statistics = probability::Summarise(outcome.samples, outcome.problem.below);
  outcome.fosm = probability::TaylorSeries(*analysis);
  outcome.sensitivities = probability::Sensitivities(*analysis);
  outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return outcome;
}

}  // namespace morv
