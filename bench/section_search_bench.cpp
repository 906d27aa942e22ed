// The non-circular search on the documented example section (docs/section-example.toml, its
// [[surface]] tables dropped): a whole search by Spencer with 12 vertices, the circles that
// seed it included, on 1 and on 15 threads.

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "analysis/section_search.h"
#include "case/section_search_case.h"

namespace {

using namespace morv;

SectionSearchCase ExampleCase(const std::string& search) {
  std::ifstream file(MORV_SOURCE_DIR "/docs/section-example.toml");
  std::stringstream text;
  text << file.rdbuf();
  std::string toml = text.str();
  toml.erase(toml.find("[[surface]]"));
  return ReadSectionSearchText(toml + "[search]\n" + search, "section-example.toml");
}

void PolylineSearchOfTheExample(benchmark::State& state) {
  const SectionSearchCase found =
      ExampleCase("surfaces = [\"polyline\"]\nmethod = \"spencer\"\nvertices = " +
                  std::to_string(state.range(1)) + "\n");
  std::uint64_t surfaces = 0;
  double k = 0;
  for (auto _ : state) {
    const SectionSearchOutcome outcome =
        RunSectionSearch(found, static_cast<unsigned>(state.range(0)), nullptr);
    surfaces += outcome.polylines.evaluated;
    k = outcome.polylines.lowest.front().k;
  }
  state.counters["surfaces/s"] =
      benchmark::Counter(static_cast<double>(surfaces), benchmark::Counter::kIsRate);
  state.counters["k"] = k;
}
BENCHMARK(PolylineSearchOfTheExample)
    ->ArgsProduct({{1, 15}, {7, 12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
