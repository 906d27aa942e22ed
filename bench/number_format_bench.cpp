// What the written forms of numbers cost: the plain format and a row of a report's table,
// over values of every size a report shows.

#include <benchmark/benchmark.h>

#include <array>

#include "text/number_format.h"

namespace morv {
namespace {

constexpr std::array<float, 8> kValues = {0.0f,    0.5f,     3.14159f,  12.0f,
                                          4.4179f, 18000.0f, -29.2105f, 1234567.0f};

void PlainFormat(benchmark::State& state) {
  for (auto _ : state) {
    for (float value : kValues) benchmark::DoNotOptimize(FormatPlain(value));
  }
  state.SetItemsProcessed(state.iterations() * kValues.size());
}
BENCHMARK(PlainFormat);

void ReportRow(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatPicture(
        " ###     ###.## ###.##  ###.## ####.##  ######  ###.##  ###.## ####### #######",
        {2, 4.5f, 4.4179f, 3.1681f, 1000, 18000, 30, 29.2105f, 10000, 0}));
  }
  state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(ReportRow);

}  // namespace
}  // namespace morv

BENCHMARK_MAIN();
