// The speed of the probabilistic analysis on the documented example section: samples on the
// fixed critical circle on one core, and samples each with its own search of circles on every
// core.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "analysis/probability_run.h"
#include "case/section_search_case.h"
#include "core/parallel.h"

namespace {

using namespace morv;

// The example with its soils, water, load and seismic action random, and its [[surface]]
// tables dropped, so that the fixed surface is the critical circle of its search.
SectionSearchCase ExampleCase(const char* mode, int samples) {
  std::ifstream file(MORV_SOURCE_DIR "/docs/section-example.toml");
  std::stringstream text;
  text << file.rdbuf();
  std::string toml = text.str();
  toml.erase(toml.find("[[surface]]"));
  toml += "[search]\nsurfaces = [\"circle\"]\n[probability]\nsamples = " + std::to_string(samples) +
          "\nmode = \"" + mode +
          "\"\n"
          "[[random]]\nvariable = \"soil.limo.c\"\ndistribution = \"lognormal\"\ncov = 0.3\n"
          "[[random]]\nvariable = \"soil.limo.phi\"\ndistribution = \"normal\"\nsd = 2\n"
          "[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"lognormal\"\ncov = 0.2\n"
          "[[random]]\nvariable = \"water.shift\"\ndistribution = \"uniform\"\nmin = -2\nmax = 1\n"
          "[[random]]\nvariable = \"load.1.q\"\ndistribution = \"triangular\"\nmin = 10\n"
          "mode = 20\nmax = 40\n"
          "[[random]]\nvariable = \"seismic.kh\"\ndistribution = \"normal\"\nsd = 0.02\nmin = 0\n"
          "[[correlation]]\nvariables = [\"soil.limo.c\", \"soil.limo.phi\"]\nrho = -0.5\n";
  return ReadSectionSearchText(toml, "section-example.toml");
}

// 10,000 samples on the deterministic critical circle, on one thread; the search that finds
// that circle is done once, outside the timing.
void FixedSurfaceSamples(benchmark::State& state) {
  const SectionSearchCase found = ExampleCase("surface", 10000);
  const probability::Analysis analysis(ProbabilityCaseOf(found), DefaultThreadCount());
  for (auto _ : state) benchmark::DoNotOptimize(analysis.Run(0, 10000, 1));
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(FixedSurfaceSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

// Samples each with a search of circles (a grid of 12 x 12 centres and 12 levels over the
// region of the full search, refined from its 8 best cells), on every core.
void SearchedSamples(benchmark::State& state) {
  const int samples = static_cast<int>(state.range(0));
  const SectionSearchCase found = ExampleCase("search", samples);
  const probability::Analysis analysis(ProbabilityCaseOf(found), DefaultThreadCount());
  for (auto _ : state) benchmark::DoNotOptimize(analysis.Run(0, samples, DefaultThreadCount()));
  state.SetItemsProcessed(state.iterations() * samples);
}
BENCHMARK(SearchedSamples)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
