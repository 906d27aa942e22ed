#pragma once

// Drives the start-up dialogue in-process with scripted answers and keeps what a test of it
// needs: the screen at every wait, the page as it stood at the first prompt, and the record
// of the run.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "flow/run.h"
#include "flow/startup.h"
#include "support/scripted_presenter.h"

namespace morv::testing {

// Hands everything to the scripted presenter and keeps a copy of the page at the first wait,
// before any answer has been typed.
class FirstPageKeeper final : public Presenter {
 public:
  explicit FirstPageKeeper(ScriptedPresenter& inner) : inner_(inner) {}
  Key NextKey(const Page& page, Wait wait) override {
    if (!firstPage) {
      firstPage = std::make_unique<Page>(page);
      bellsBeforeFirstPrompt = inner_.bells;
    }
    return inner_.NextKey(page, wait);
  }
  void Bell() override { inner_.Bell(); }
  void Finish(const Page& page) override { inner_.Finish(page); }

  std::unique_ptr<Page> firstPage;
  int bellsBeforeFirstPrompt = 0;

 private:
  ScriptedPresenter& inner_;
};

struct StartupRun {
  int exitCode = -1;
  std::vector<std::string> screens;  // at every wait, then the last screen
  std::unique_ptr<Page> firstPage;
  int bellsBeforeFirstPrompt = 0;
  JobHeader job;
  SliceTable slices;
};

inline StartupRun RunStartup(const std::vector<std::string>& answers) {
  ScriptedPresenter scripted(answers);
  FirstPageKeeper keeper(scripted);
  auto console = std::make_unique<Console>(keeper);
  auto run = std::make_unique<Run>(*console);
  StartupRun result;
  result.exitCode = RunToEnd(*console, [&] { RunMorv(*run); });
  result.screens = scripted.screens;
  result.screens.push_back(scripted.finalScreen);
  result.firstPage = std::move(keeper.firstPage);
  result.bellsBeforeFirstPrompt = keeper.bellsBeforeFirstPrompt;
  result.job = run->job;
  result.slices = run->circular.slices;
  return result;
}

// Row 1 to 25 of a screen as GridText gives it.
inline std::string RowOf(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int at = 1; std::getline(lines, line); ++at)
    if (at == row) return line;
  return "";
}

inline constexpr const char* kCircularTitle =
    "PROGRAMMA:MORV/FELLENIUS/STABILITA' DEI PENDII E FRONTI DI SCAVO";

// The circular start screen has its title on row 2; the general analysis never shows it.
inline bool ChoseCircular(const StartupRun& run) {
  for (const std::string& screen : run.screens)
    if (RowOf(screen, 2) == kCircularTitle) return true;
  return false;
}

}  // namespace morv::testing
