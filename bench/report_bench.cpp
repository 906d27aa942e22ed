// The cost the calculation report adds to a run: its validation on the published cases,
// computed afresh for every report, on one core and on many, and the whole document of a
// case with a given surface.

#include <benchmark/benchmark.h>

#include <string>

#include "analysis/code_validation.h"
#include "document/section_document.h"

namespace {

using namespace morv;

void Validation(benchmark::State& state) {
  const unsigned threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(RunValidation(threads));
}
BENCHMARK(Validation)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

// Fredlund and Krahn's case with its circle, verified to the NTC 2018: every block of the
// report, the validation's included, but not its setting on the page.
void DocumentOfAGivenSurface(benchmark::State& state) {
  const std::string text =
      "units = \"kN\"\nground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]\n"
      "[[soil]]\nname = \"limo\"\ngamma = 20\nc = 25\nphi = 20\n[[layer]]\nsoil = \"limo\"\n"
      "[[surface]]\ncentre = [30, 22.5]\nradius = 20\n"
      "[verification]\nstandard = \"NTC2018\"\nwork = \"rilevato\"\n";
  ReportSettings settings;
  settings.casePath = "bench.toml";
  settings.threads = 8;
  for (auto _ : state) benchmark::DoNotOptimize(BuildCalculationReport(text, settings));
}
BENCHMARK(DocumentOfAGivenSurface)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
