#include "app/search_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "console/output_file.h"
#include "drawing/drawing.h"
#include "app/output_directory.h"
#include "search/case_file.h"
#include "search/critical_answers.h"
#include "search/parallel.h"
#include "search/search.h"
#include "search/search_drawings.h"
#include "search/search_report.h"
#include "search/section_search.h"
#include "search/section_search_drawings.h"
#include "search/section_search_report.h"

namespace morv {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A bar on standard error, drawn only when it is a terminal and the search has run for a
// second: a short search prints nothing but its result.
class ProgressBar {
 public:
  ProgressBar(const std::atomic<std::size_t>& done, const std::atomic<std::size_t>& total)
      : done_(done), total_(total) {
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
      const std::size_t total = total_;
      const std::size_t done = done_;
      const int filled = total == 0 ? 0 : static_cast<int>(kWidth * std::min(done, total) / total);
      std::cerr << "\rRicerca [" << std::string(filled, '#') << std::string(kWidth - filled, '.')
                << "] " << (total == 0 ? 0 : 100 * std::min(done, total) / total) << "%"
                << std::flush;
      shown_ = true;
    }
  }

  const std::atomic<std::size_t>& done_;
  const std::atomic<std::size_t>& total_;
  bool shown_ = false;
  std::jthread drawer_;
};

// The outcome of one picture: a picture that the result cannot make is a warning, since the
// text outputs stand; a file that cannot be written ends the command with 73.
int PictureCode(DrawingOutcome outcome, const DrawingFiles& files, const char* name) {
  if (outcome == DrawingOutcome::NotDrawable)
    std::cerr << "morv: " << name << " non disegnato: " << files.why << "\n";
  if (outcome != DrawingOutcome::NotWritten) return 0;
  std::cerr << "morv: " << files.why << "\n";
  return kCannotCreate;
}

// The pictures through the drawing module, which may be missing from this installation.
int WritePictures(const fs::path& directory, const SearchCase& found, const SearchResult& result) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: map.png, critical.png e critical.svg non scritti: " << why << "\n";
    return kUnavailable;
  }
  DrawingFiles map{(directory / "map").string(), ExistingOutput::Replace, {}};
  DrawingFiles critical{(directory / "critical").string(), ExistingOutput::Replace, {}};
  const int mapCode =
      PictureCode(module->drawSearchMap(MapDrawing(found, result), map), map, "map.png");
  const int criticalCode =
      PictureCode(module->drawCircular(CriticalDrawing(found, result.lowest), critical), critical,
                  "critical.svg e critical.png");
  return mapCode != 0 ? mapCode : criticalCode;
}

// The section with the lowest surfaces and the map of the circles' centres.
int WriteSectionPictures(const fs::path& directory, const SectionSearchCase& found,
                         const SectionSearchOutcome& outcome) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  if (module == nullptr) {
    std::cerr << "morv: section.svg, section.png, map.svg e map.png non scritti: " << why << "\n";
    return kUnavailable;
  }
  DrawingFiles section{(directory / "section").string(), ExistingOutput::Replace, {}};
  int code = PictureCode(module->drawSectionSearch(SearchSectionDrawing(found, outcome), section),
                         section, "section.svg e section.png");
  if (const std::optional<SectionSearchMapDrawing> map = SearchSectionMap(found, outcome)) {
    DrawingFiles files{(directory / "map").string(), ExistingOutput::Replace, {}};
    const int mapCode =
        PictureCode(module->drawSectionSearchMap(*map, files), files, "map.svg e map.png");
    if (code == 0) code = mapCode;
  }
  return code;
}

int WriteOutputs(const fs::path& directory, const SearchCase& found, const SearchResult& result) {
  std::string why;
  if (!WriteWholeFile((directory / "critical-answers.txt").string(),
                      CriticalAnswers(found, result.best.front().at), why)) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  return WritePictures(directory, found, result);
}

}  // namespace

// The search on a cross-section: the critical circle and polyline, their outputs and the
// replay of the polyline into the dialogue.
int RunSectionSearch(const SearchRequest& request, const std::string& text) {
  SectionSearchCase found;
  try {
    found = ReadSectionSearchText(text, request.casePath);
  } catch (const SectionCaseError& error) {
    std::cerr << "morv: " << error.what() << "\n";
    return kDataError;
  }
  if (!request.outDirectory.empty() && !MakeOutputDirectory(request.outDirectory))
    return kCannotCreate;
  section::SearchProgress progress;
  const unsigned threads = request.threads == 0 ? DefaultThreadCount() : request.threads;
  SectionSearchOutcome outcome;
  {
    const ProgressBar bar(progress.done, progress.total);
    outcome = RunSectionSearch(found, threads, &progress);
  }
  if (!outcome.circles.critical && !outcome.polylines.critical) {
    std::cerr << "morv: " << request.casePath << ": nessuna superficie ammissibile nei limiti";
    for (const KindSearch* kind : {&outcome.circles, &outcome.polylines})
      if (!kind->refusal.empty()) std::cerr << " (" << kind->refusal << ")";
    std::cerr << "\n";
    return kDataError;
  }
  std::cout << (request.json ? SectionSearchJson(found, outcome) : SectionSearchText(found, outcome))
            << std::flush;
  if (request.outDirectory.empty()) return 0;
  const fs::path directory = request.outDirectory;
  std::string why;
  if (!WriteWholeFile(directory / "critical-slices.csv", CriticalSlicesCsv(found, outcome), why)) {
    std::cerr << "morv: " << why << "\n";
    return kCannotCreate;
  }
  const std::optional<CriticalSurface>& polyline = outcome.polylines.critical;
  if (polyline && polyline->dialogue && polyline->dialogue->k) {
    const std::string description = found.section.model.description.empty()
                                        ? fs::path(request.casePath).filename().string()
                                        : found.section.model.description;
    if (!WriteWholeFile(directory / "critical-answers.txt",
                        DialogueAnswers(*polyline->dialogue, found.search.archive, description),
                        why)) {
      std::cerr << "morv: " << why << "\n";
      return kCannotCreate;
    }
  }
  return WriteSectionPictures(directory, found, outcome);
}

int RunSearchCommand(const SearchRequest& request) {
  {
    std::ifstream file(request.casePath, std::ios::binary);
    std::ostringstream text;
    if (file && (text << file.rdbuf()) && HoldsCrossSection(text.str()))
      return RunSectionSearch(request, text.str());
  }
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
    const ProgressBar bar(progress.done, progress.total);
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
  std::cout << (request.json ? ResultJson(found, result, seconds)
                              : ResultTable(found, result, seconds))
            << std::flush;
  if (request.outDirectory.empty()) return 0;
  return WriteOutputs(request.outDirectory, found, result);
}

}  // namespace morv
