// What a full redraw of a screen costs: a clear, a page of text and a figure's worth of
// lines and arcs, the work the program does for every screen it shows.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/presenter.h"
#include "console/screen_picture.h"
#include "console/writers.h"

namespace morv {
namespace {

class SilentPresenter final : public Presenter {
 public:
  Key NextKey(const Page&, Wait) override { return Key{KeyCode::EndOfInput}; }
  void Bell() override {}
};

void WriteFullPage(Console& console) {
  const std::string text(kColumns, '\x8A');
  for (int row = 1; row <= kRows; ++row) {
    console.MoveCursor(row, 1);
    WriteText(console, text);
  }
}

// About as much as the program's figures draw: a slope, its slices, boxes and two arcs.
void DrawFigure(Console& console) {
  for (int i = 0; i < 50; ++i) {
    const float x = -0.95f + 0.038f * static_cast<float>(i);
    console.DrawLine(x, 0.9f, x + 0.2f, -0.6f, 8 + i % 8);
  }
  for (int i = 0; i < 4; ++i) {
    const float inset = 0.05f * static_cast<float>(i);
    console.DrawBox(-0.9f + inset, -0.9f + inset, 0.9f - inset, -0.5f - inset, 14);
  }
  for (int i = 0; i < 4; ++i) {
    console.DrawArc(0.25f, 0.7f, 0.62f - 0.1f * static_cast<float>(i), 12, 3.4f, 5.3f);
  }
  console.DrawCircle(-0.35f, 0.5f, 0.012f, 12);
  console.DrawCircle(0.575f, 0, 0.012f, 12);
}

Console& BenchConsole() {
  static SilentPresenter presenter;
  static Console console(presenter);
  console.InitScreen();
  console.SetWindow(-1, -1, 1, 1);
  console.SetColors(8, 7);
  return console;
}

void FullScreenRedraw(benchmark::State& state) {
  Console& console = BenchConsole();
  for (auto _ : state) {
    console.ClearScreen();
    WriteFullPage(console);
    DrawFigure(console);
    benchmark::DoNotOptimize(console.page().Pixels());
  }
}
BENCHMARK(FullScreenRedraw)->Unit(benchmark::kMicrosecond);

void PageOfText(benchmark::State& state) {
  Console& console = BenchConsole();
  for (auto _ : state) {
    WriteFullPage(console);
    benchmark::DoNotOptimize(console.page().Pixels());
  }
}
BENCHMARK(PageOfText)->Unit(benchmark::kMicrosecond);

void Figure(benchmark::State& state) {
  Console& console = BenchConsole();
  for (auto _ : state) {
    DrawFigure(console);
    benchmark::DoNotOptimize(console.page().Pixels());
  }
}
BENCHMARK(Figure)->Unit(benchmark::kMicrosecond);

void ScrollingLineEnd(benchmark::State& state) {
  Console& console = BenchConsole();
  for (auto _ : state) {
    console.MoveCursor(24, 1);
    console.EndLine();
    benchmark::DoNotOptimize(console.page().Pixels());
  }
}
BENCHMARK(ScrollingLineEnd)->Unit(benchmark::kMicrosecond);

// A picture of a full screen as --screens and F12 write it, on tmpfs.
void PictureOfAScreen(benchmark::State& state) {
  Console& console = BenchConsole();
  console.ClearScreen();
  WriteFullPage(console);
  DrawFigure(console);
  const std::string path = "/dev/shm/morv-bench-" + std::to_string(::getpid()) + ".png";
  for (auto _ : state) {
    if (!WritePng(console.page(), path)) state.SkipWithError("no picture written");
  }
  std::remove(path.c_str());
}
BENCHMARK(PictureOfAScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace morv

BENCHMARK_MAIN();
