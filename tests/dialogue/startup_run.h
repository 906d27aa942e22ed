#pragma once

// Drives the start-up dialogue in-process with scripted answers and keeps what a test of it
// needs: the screen at every wait, the page as it stood at the first prompt, and the record
// of the run.

#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"

namespace morv::test {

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
  scripted.keepPages = true;
  auto console = std::make_unique<Console>(scripted);
  auto run = std::make_unique<Run>(*console);
  StartupRun result;
  result.exitCode = RunToEnd(*console, [&] { RunMorv(*run); });
  result.screens = scripted.screens;
  result.screens.push_back(scripted.finalScreen);
  // The first wait comes before any answer has been typed.
  if (!scripted.pages.empty()) {
    result.firstPage = std::make_unique<Page>(scripted.pages.front());
    result.bellsBeforeFirstPrompt = scripted.bellsBefore.front();
  }
  result.job = run->job;
  result.slices = run->circular.slices;
  return result;
}

inline constexpr const char* kCircularTitle =
    "PROGRAMMA:MORV/FELLENIUS/STABILITA' DEI PENDII E FRONTI DI SCAVO";

// The circular start screen has its title on row 2; the general analysis never shows it.
inline bool ChoseCircular(const StartupRun& run) {
  for (const std::string& screen : run.screens)
    if (RowOf(screen, 2) == kCircularTitle) return true;
  return false;
}

}  // namespace morv::test
