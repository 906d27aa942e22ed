// What a whole batch run costs through the program's own code: many trial circles of the
// circular method and one Bishop analysis, each archive written on tmpfs (/dev/shm), next to
// the cost of the circles' arithmetic plus their reports alone, the floor a batch run
// cannot go below.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "circular/circular_report.h"
#include "circular/circular_state.h"
#include "console/console.h"
#include "console/ending.h"
#include "core/circular_tables.h"
#include "core/constants.h"
#include "core/fellenius_forces.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "presenters/batch_presenter.h"

namespace morv {
namespace {

constexpr int kTrialCircles = 6000;

// An archive of its own on tmpfs for this process, removed before every run so that each
// run appends to an empty file.
std::string ArchivePath(const std::string& name) {
  return "/dev/shm/morv-bench-" + std::to_string(::getpid()) + "-" + name;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The worked example's slope and circle, answered `circles` times with no correction.
std::string CircularScript(const std::string& archive, int circles) {
  std::vector<std::string> lines = {archive, "Pendio di prova", "0.07", "1",    "10",
                                    "5",     "18000",           "30",   "10000"};
  for (int circle = 1; circle <= circles; ++circle) {
    for (const char* answer : {"2", "3", "12", "5", "-1"}) lines.push_back(answer);
    lines.push_back(circle < circles ? "s" : "n");
  }
  return Lines(lines);
}

// The worked example of the general method: five sections, accepted, and no other surface.
std::string BishopScript(const std::string& archive) {
  std::vector<std::string> lines = {archive, "Verifica di prova", "0.07", "2", "5"};
  const std::vector<std::vector<std::string>> sections = {
      {"1", "0", "10", "10", "", "20000", "30", "10000", "0"},
      {"2", "5", "8", "4", "", "20000", "30", "10000", "0"},
      {"3", "10", "5", "1", "", "20000", "30", "10000", "0"},
      {"4", "15", "2", "1.5", "", "20000", "30", "10000", "0"},
      {"5", "18", "2", "2", "", "20000", "30", "10000", "0"}};
  for (const auto& section : sections) lines.insert(lines.end(), section.begin(), section.end());
  for (const char* answer : {"0", "n", "n"}) lines.push_back(answer);
  return Lines(lines);
}

// One batch run of the program on a script, as `morv --batch` makes it.
int RunBatch(const std::string& script) {
  std::istringstream input(script);
  std::ostringstream output;
  const auto presenter = MakeBatchPresenter(input, output, "");
  Console console(*presenter);
  Run run(console);
  return RunToEnd(console, [&] { RunMorv(run); });
}

void RunScript(benchmark::State& state, const std::string& archive, const std::string& script) {
  for (auto _ : state) {
    std::filesystem::remove(archive);
    if (RunBatch(script) != 0) state.SkipWithError("the run did not end normally");
  }
  std::filesystem::remove(archive);
}

void BatchTrialCircles(benchmark::State& state) {
  const std::string archive = ArchivePath("CIRCLES.ARC");
  RunScript(state, archive, CircularScript(archive, kTrialCircles));
}
BENCHMARK(BatchTrialCircles)->Unit(benchmark::kMillisecond);

void BatchBishopAnalysis(benchmark::State& state) {
  const std::string archive = ArchivePath("BISHOP.ARC");
  RunScript(state, archive, BishopScript(archive));
}
BENCHMARK(BatchBishopAnalysis)->Unit(benchmark::kMillisecond);

// The geometry and forces of one circle of the worked example, as the dialogue computes them.
void SolveCircle(CircularState& circular, float C) {
  TrialCircle& circle = circular.circle;
  SliceTable& slices = circular.slices;
  circle.b1 = 2;
  circle.b2 = 3;
  MeasureChord(circle, circular.slope);
  AddRadiusMargin(circle);
  circle.R = 12;
  slices.n = 5;
  FitCircle(circle, circular.slope);
  slices.dX = SliceWidth(circle, circular.slope, slices.n);
  for (float j = 1; j <= slices.n; j = NextNumber(j))
    BuildSliceColumn(slices, j, circle, circular.slope);
  benchmark::DoNotOptimize(ComputeForces(slices, circle, C));
}

// The circles' arithmetic alone, with the slope of the worked example.
void Arithmetic(benchmark::State& state) {
  CircularState circular;
  circular.slope = {10, 5, 18000, 30, Store(Ext(kDegreesToRadians) * 30), 10000};
  for (auto _ : state) {
    for (int circle = 1; circle <= kTrialCircles; ++circle) SolveCircle(circular, 0.07f);
  }
}
BENCHMARK(Arithmetic)->Unit(benchmark::kMillisecond);

// The same circles with no screen at all: only their arithmetic and their reports.
void ArithmeticAndReports(benchmark::State& state) {
  const std::string archive = ArchivePath("FLOOR.ARC");
  // A one-circle run leaves the job and the slope in the run record.
  std::istringstream input(CircularScript(archive, 1));
  std::ostringstream output;
  const auto presenter = MakeBatchPresenter(input, output, "");
  Console console(*presenter);
  Run run(console);
  RunToEnd(console, [&] { RunMorv(run); });
  for (auto _ : state) {
    std::filesystem::remove(archive);
    CircularReportPages pages = CircularReportPages::Full;
    for (int circle = 1; circle <= kTrialCircles; ++circle) {
      SolveCircle(run.circular, run.job.seismicCoefficient);
      WriteCircularReport(run.job, run.circular, pages);
      pages = CircularReportPages::DataAndResults;
    }
  }
  std::filesystem::remove(archive);
}
BENCHMARK(ArithmeticAndReports)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morv

BENCHMARK_MAIN();
