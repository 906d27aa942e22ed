// The speed of the search: circles of the worked example's slope per second, on one core and
// on many.

#include <benchmark/benchmark.h>

#include <vector>

#include "case/slope_case.h"
#include "core/parallel.h"
#include "slope_search/circle_evaluation.h"
#include "slope_search/critical_circle.h"

namespace {

using namespace morv;

SearchCase WorkedExampleCase() {
  return ReadCaseText("C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n", "bench.toml");
}

// Admissible 6-slice circles on a spread of ends and radii, evaluated one after the other.
void AdmissibleCircles(benchmark::State& state) {
  const SearchCase found = WorkedExampleCase();
  const SearchSlope slope = found.Slope();
  struct Trial {
    CircleEnds ends;
    float R;
  };
  std::vector<Trial> trials;
  for (int b1 = 0; b1 <= 2000; b1 += 100)
    for (int b2 = 0; b2 <= 2000; b2 += 100) {
      const CircleEnds ends = MeasureCircleEnds(slope, CentimetreValue(b1), CentimetreValue(b2));
      for (int R = 500; R <= 10000; R += 250)
        if (EvaluateCircle(slope, ends, CentimetreValue(R)).verdict == CircleVerdict::Admissible)
          trials.push_back({ends, CentimetreValue(R)});
    }
  for (auto _ : state) {
    for (const Trial& trial : trials)
      benchmark::DoNotOptimize(EvaluateCircle(slope, trial.ends, trial.R));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * trials.size()));
}
// On one thread, and on one for each core: the arithmetic of a circle shares nothing.
BENCHMARK(AdmissibleCircles)
    ->Threads(1)
    ->Threads(static_cast<int>(DefaultThreadCount()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole search over the default ranges, with the threads of the argument: items are the
// admissible circles evaluated.
void WholeSearch(benchmark::State& state) {
  const SearchCase found = WorkedExampleCase();
  SearchSettings settings;
  settings.threads = static_cast<unsigned>(state.range(0));
  std::uint64_t circles = 0;
  for (auto _ : state) {
    const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
    circles += result.admissible;
    benchmark::DoNotOptimize(result.best);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(circles));
}
BENCHMARK(WholeSearch)
    ->Arg(1)
    ->Arg(static_cast<int>(DefaultThreadCount()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
