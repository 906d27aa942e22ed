#include "app/search_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "drawing/drawing.h"
#include "app/output_directory.h"
#include "search/case_file.h"
#include "search/critical_answers.h"
#include "search/parallel.h"
#include "search/search.h"
#include "search/search_drawings.h"
#include "search/search_report.h"
#include "search/whole_file.h"

namespace morv {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A bar on standard error, drawn only when it is a terminal and the search has run for a
// second: a short search prints nothing but its result.
class ProgressBar {
 public:
  explicit ProgressBar(const SearchProgress& progress) : progress_(progress) {
    if (isatty(STDERR_FILENO) != 0)
      drawer_ = std::jthread([this](std::stop_token stop) { Draw(stop); });
  }
  ~ProgressBar() {
    if (!drawer_.joinable()) return;
    drawer_.request_stop();
    drawer_.join();
    if (shown_) std::cerr << "\r" << std::string(kWidth + 20, ' ') << "\r" << std::flush;
  }

 private:
  static constexpr int kWidth = 50;

  void Draw(const std::stop_token& stop) {
    const Clock::time_point start = Clock::now();
    while (!stop.stop_requested()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (Clock::now() - start < std::chrono::seconds(1)) continue;
      const std::size_t total = progress_.total;
      const std::size_t done = progress_.done;
      const int filled = total == 0 ? 0 : static_cast<int>(kWidth * std::min(done, total) / total);
      std::cerr << "\rRicerca [" << std::string(filled, '#') << std::string(kWidth - filled, '.')
                << "] " << (total == 0 ? 0 : 100 * std::min(done, total) / total) << "%"
                << std::flush;
      shown_ = true;
    }
  }

  const SearchProgress& progress_;
  bool shown_ = false;
  std::jthread drawer_;
};

// The pictures through the drawing module, which may be missing from this installation.
int WritePictures(const fs::path& directory, const SearchCase& found, const SearchResult& result) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: map.png, critical.png e critical.svg non scritti: " << why << "\n";
    return kUnavailable;
  }
  if (!module->writeSearchMap(MapDrawing(found, result), (directory / "map.png").string(), why) ||
      !module->writeCircular(CriticalDrawing(found, result.best.front()),
                             (directory / "critical").string(), why)) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return 0;
}

int WriteOutputs(const fs::path& directory, const SearchCase& found, const SearchResult& result) {
  std::string why;
  if (!WriteWholeFile(directory / "critical-answers.txt",
                      CriticalAnswers(found, result.best.front().at), why)) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return WritePictures(directory, found, result);
}

}  // namespace

int RunSearchCommand(const SearchRequest& request) {
  SearchCase found;
  try {
    found = ReadCaseFile(request.casePath);
  } catch (const CaseFileError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  if (!request.outDirectory.empty() && !MakeOutputDirectory(request.outDirectory))
    return kCannotCreate;

  SearchProgress progress;
  SearchSettings settings;
  settings.threads = request.threads == 0 ? DefaultThreadCount() : request.threads;
  settings.progress = &progress;
  const Clock::time_point start = Clock::now();
  SearchResult result;
  {
    const ProgressBar bar(progress);
    result = FindCriticalCircle(found.Slope(), found.space, settings);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (result.best.empty()) {
    std::cerr << "morv: " << request.casePath
              << ": nessun cerchio ammissibile negli intervalli di b1, b2 e R";
    if (result.failures > 0)
      std::cerr << " (" << result.failures << " scartati per errore di calcolo)";
    std::cerr << "\n";
    return kDataError;
  }
  std::cout << (request.json ? ResultJson(found, result, seconds) : ResultTable(result, seconds))
            << std::flush;
  if (request.outDirectory.empty()) return 0;
  return WriteOutputs(request.outDirectory, found, result);
}

}  // namespace morv
