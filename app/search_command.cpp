#include "app/search_command.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "analysis/dialogue_verification.h"
#include "analysis/section_search.h"
#include "app/output_directory.h"
#include "case/case_kind.h"
#include "case/case_text.h"
#include "case/slope_case.h"
#include "core/parallel.h"
#include "drawing/drawing_module.h"
#include "results/critical_answers.h"
#include "results/section_search_drawings.h"
#include "results/section_search_results.h"
#include "results/slope_drawings.h"
#include "results/slope_results.h"
#include "results/verdict_text.h"
#include "results/verification_text.h"
#include "slope_search/critical_circle.h"
#include "system/output_file.h"
#include "text/number_format.h"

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

// The answers file of each combination: the static one takes the name the dialogue's replay
// is known by, since the design values are what the designer hands in.
std::string AnswersName(const design::Combination& combination) {
  return combination.kind == design::CombinationKind::Static ? "critical-answers.txt"
                                                             : "critical-answers-sismica.txt";
}

int WriteOutputs(const fs::path& directory, const SearchCase& found, const SearchResult& result,
                 const std::vector<DialogueDesignSearch>& design) {
  std::string why;
  std::vector<std::pair<std::string, std::string>> answers;
  if (design.empty())
    answers.emplace_back("critical-answers.txt", CriticalAnswers(found, result.best.front().at));
  for (const DialogueDesignSearch& search : design)
    if (!search.result.best.empty())
      answers.emplace_back(AnswersName(search.combination),
                           CriticalAnswers(search.found, search.result.best.front().at));
  for (const auto& [name, text] : answers) {
    if (!WriteWholeFile((directory / name).string(), text, why)) {
      std::cerr << "morv: " << why << "\n";
      return kCannotCreate;
    }
  }
  return WritePictures(directory, found, result);
}

std::string DialogueVerificationText(const SearchCase& found, const SearchResult& result,
                                     const std::vector<DialogueDesignSearch>& design) {
  std::string text = "\n" + VerificationHeaderText(*found.verification, "");
  text += "  il metodo del dialogo con i valori di progetto: f'd = atan(tan f' / " +
          ShortNumber(design.front().combination.factors.material.tanPhi) + "), cd = c / " +
          ShortNumber(design.front().combination.factors.material.cohesion) +
          ", C = kh nel caso sismico\n\n";
  const VerificationOutcome verification = DialogueVerification(found, result, design);
  text += VerificationRowsText(verification, "");
  for (const DialogueDesignSearch& search : design) {
    text += "  " + std::string(design::CombinationTitle(search.combination.kind)) +
            ": f' = " + search.found.fPrime.text + ", c = " + search.found.c.text +
            ", C = " + search.found.C.text;
    if (search.result.best.empty()) {
      text += ": nessun cerchio ammissibile (" + TriedCirclesText(search.result.verdicts) + ")\n";
      continue;
    }
    const LatticePoint& at = search.result.best.front().at;
    text += "; cerchio critico b1 = " + CentimetreText(at.b1) + ", b2 = " + CentimetreText(at.b2) +
            ", R = " + CentimetreText(at.R) +
            ", k = " + ShownCoefficient(search.result.best.front().k) + " (" +
            AnswersName(search.combination) + " con --out)\n";
  }
  text +=
      "I file critical-answers*.txt danno al dialogo i valori di progetto: il rapporto del\n"
      "1988 li mostra e giudica il suo k contro il proprio 1.3, non contro gamma_R; la\n"
      "verifica di progetto e' quella della tabella sopra.\n";
  text += "\n" + DesignVerdictText(SummariseVerdict({{"cerchi", "circle", &verification}}), "");
  return text;
}

// The JSON of the search with its "verification" beside the critical circle's values.
std::string WithVerification(std::string json, const nlohmann::ordered_json& verification,
                             const char* key = "verification") {
  const std::size_t end = json.rfind('}');
  std::string inner = verification.dump(2);
  for (std::size_t at = inner.find('\n'); at != std::string::npos; at = inner.find('\n', at + 1))
    inner.insert(at + 1, "  ");
  std::size_t last = end;
  while (last > 0 && (json[last - 1] == '\n' || json[last - 1] == ' ')) --last;
  return json.substr(0, last) + ",\n  \"" + key + "\": " + inner + "\n}\n";
}

}  // namespace

// The search on a cross-section: the critical circle and polyline, their outputs and the
// replay of the polyline into the dialogue.
int RunCrossSectionSearchCommand(const SearchRequest& request, const std::string& text) {
  SectionSearchCase found;
  try {
    found = ReadSectionSearchText(text, request.casePath);
    for (const std::string& note : UnusedTables(text, request.casePath, CaseCommand::Search))
      std::cerr << "morv: nota: " << note << "\n";
  } catch (const CaseError& error) {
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
    std::cerr << "morv: " << request.casePath << ": nessuna superficie ammissibile nei limiti"
              << NothingAdmissibleWhy(outcome) << "\n";
    return kDataError;
  }
  std::cout << (request.json ? SectionSearchJson(found, outcome)
                             : SectionSearchText(found, outcome))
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
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(request.casePath, why);
  if (!text) {
    std::cerr << "morv: " << why << "\n";
    return kDataError;
  }
  if (ContentsOfText(*text).kind == CaseKind::CrossSection)
    return RunCrossSectionSearchCommand(request, *text);
  SearchCase found;
  try {
    found = ReadCaseText(*text, request.casePath);
    for (const std::string& note : UnusedTables(*text, request.casePath, CaseCommand::Search))
      std::cerr << "morv: nota: " << note << "\n";
  } catch (const CaseError& error) {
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
    result = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (result.best.empty()) {
    std::cerr << "morv: " << request.casePath
              << ": nessun cerchio ammissibile negli intervalli di b1, b2 e R ("
              << TriedCirclesText(result.verdicts) << ")\n";
    return kDataError;
  }
  std::vector<DialogueDesignSearch> design;
  if (found.verification) {
    const ProgressBar bar(progress.done, progress.total);
    design = SearchDesignCombinations(found, settings);
  }
  if (request.json) {
    std::string json = ResultJson(found, result, seconds);
    if (found.verification) {
      const VerificationOutcome verification = DialogueVerification(found, result, design);
      json = WithVerification(json, VerificationJson(verification));
      json = WithVerification(
          json, DesignVerdictJson(SummariseVerdict({{"cerchi", "circle", &verification}})),
          "design_verdict");
    }
    std::cout << json;
  } else {
    std::cout << ResultTable(found, result, seconds);
    if (found.verification) std::cout << DialogueVerificationText(found, result, design);
  }
  std::cout << std::flush;
  if (request.outDirectory.empty()) return 0;
  return WriteOutputs(request.outDirectory, found, result, design);
}

}  // namespace morv
