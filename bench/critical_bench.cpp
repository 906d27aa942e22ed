// The speed of the searches on the cross-section: circles of 50 slices by Bishop per second
// for 1 to 15 threads, on ACADS problem 1(a) with a grid of about a million circles, and a
// whole non-circular search by Spencer.

#include <benchmark/benchmark.h>

#include "section/critical/circle_search.h"
#include "section/critical/polyline_search.h"
#include "section/section.h"

namespace {

using namespace morv::section;

Model Acads1a() {
  Model model;
  model.ground = {{20, 25}, {30, 25}, {50, 35}, {70, 35}};
  model.soils.push_back({"terreno", 20, 20, Strength::Drained, 3, 19.6});
  model.layers.push_back({0, {}});
  return BuildModel(model);
}

// A grid of 100 x 100 centres and 100 levels, the refinement included.
void CircleSearchOnThreads(benchmark::State& state) {
  const Model model = Acads1a();
  const SearchLimits limits = ChooseLimits(model, {}, {}, {});
  const CircleGrid grid = ChooseCircleGrid(model, limits, 100, 100, 100);
  const RankFunction rank = EngineRanking(model, Method::Bishop, 50, limits);
  CircleSearchSettings settings;
  settings.threads = static_cast<unsigned>(state.range(0));
  // Circles tried that leave the ground inside the ranges are solved; those that do not are
  // refused at once by the slicing. Both rates are given.
  std::uint64_t tried = 0, solved = 0;
  for (auto _ : state) {
    const CircleSearchResult result = FindCriticalCircle(rank, grid, settings);
    benchmark::DoNotOptimize(result.lowest.front().k);
    tried += result.evaluated;
    solved += result.admissible;
  }
  state.counters["tried/s"] =
      benchmark::Counter(static_cast<double>(tried), benchmark::Counter::kIsRate);
  state.counters["admissible/s"] =
      benchmark::Counter(static_cast<double>(solved), benchmark::Counter::kIsRate);
}
BENCHMARK(CircleSearchOnThreads)
    ->DenseRange(1, 15, 2)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.5);

// A weak layer under a slope, the case in which the critical surface is no circle.
Model WeakLayer() {
  Model model;
  model.ground = {{0, 20}, {20, 20}, {40, 10}, {60, 10}};
  model.base = 0;
  model.soils = {{"sabbia", 19, 19, Strength::Drained, 5, 32},
                 {"argilla tenera", 18, 18, Strength::Drained, 0, 10},
                 {"ghiaia", 20, 20, Strength::Drained, 10, 38}};
  model.layers = {{0, {}}, {1, {{0, 8.5}, {60, 8.5}}}, {2, {{0, 7.5}, {60, 7.5}}}};
  return BuildModel(model);
}

void PolylineSearchBySpencer(benchmark::State& state) {
  const Model model = WeakLayer();
  const SearchLimits limits = ChooseLimits(model, Range{0, 25}, Range{35, 60}, {});
  const RankFunction rank = EngineRanking(model, Method::Spencer, 50, limits);
  PolylineSearchSettings settings;
  settings.threads = static_cast<unsigned>(state.range(0));
  settings.vertices = 7;
  std::uint64_t surfaces = 0;
  for (auto _ : state) {
    const PolylineSearchResult result = FindCriticalPolyline(model, limits, rank, settings);
    benchmark::DoNotOptimize(result.lowest.front().k);
    surfaces += result.evaluated;
  }
  state.counters["surfaces/s"] =
      benchmark::Counter(static_cast<double>(surfaces), benchmark::Counter::kIsRate);
}
BENCHMARK(PolylineSearchBySpencer)
    ->Arg(1)
    ->Arg(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
