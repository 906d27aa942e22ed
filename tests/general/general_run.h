#pragma once

// Drives whole runs of the general analysis in-process, from the job data on, in a fresh
// directory of its own so that the archive file has the same name in every run.

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/ending.h"
#include "dialogue/run.h"
#include "dialogue/startup.h"
#include "support/files.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"
#include "support/temp_directory.h"

namespace morv::test {

inline constexpr const char* kArchiveName = "BISHOP.TXT";

struct GeneralRun {
  int exitCode = -1;
  std::vector<std::string> screens;  // at every wait, then the last screen
  std::vector<Page> pages;           // the page at every wait
  Page lastPage;
  SectionTable sections;
};

// One section as it is typed: x, za, zb, zu ("" for no water table), Yt, f', c, q.
struct TypedSection {
  std::string number, X, za, zb, zu, Yt, fPrime, c, q;
};

inline void Append(std::vector<std::string>& answers, const TypedSection& s) {
  for (const std::string* field :
       {&s.number, &s.X, &s.za, &s.zb, &s.zu, &s.Yt, &s.fPrime, &s.c, &s.q})
    answers.push_back(*field);
}

// The job data with C = 0.07 and the general surface.
inline std::vector<std::string> JobAnswers() {
  return {kArchiveName, "Verifica di prova", "0.07", "2"};
}

// N, the sections and the 0 that ends the input.
inline void AppendInput(std::vector<std::string>& answers, const std::string& N,
                        const std::vector<TypedSection>& sections) {
  answers.push_back(N);
  for (const TypedSection& s : sections) Append(answers, s);
  answers.push_back("0");
}

// The worked example: five sections, no water table.
inline std::vector<TypedSection> DrySections() {
  return {{"1", "0", "10", "10", "", "20000", "30", "10000", "0"},
          {"2", "5", "8", "4", "", "20000", "30", "10000", "0"},
          {"3", "10", "5", "1", "", "20000", "30", "10000", "0"},
          {"4", "15", "2", "1.5", "", "20000", "30", "10000", "0"},
          {"5", "18", "2", "2", "", "20000", "30", "10000", "0"}};
}

// The same with the water table at levels 6, 3 and 2 under sections 2, 3 and 4.
inline std::vector<TypedSection> WetSections() {
  std::vector<TypedSection> sections = DrySections();
  sections[1].zu = "6";
  sections[2].zu = "3";
  sections[3].zu = "2";
  return sections;
}

// A file of tests/general/golden, byte for byte.
inline std::string Golden(const std::string& name) {
  return ReadBytes(std::string(MORV_SOURCE_DIR) + "/tests/general/golden/" + name);
}

// Each test runs in a directory of its own, where the archive file is kArchiveName.
class GeneralRunTest : public TempWorkingDirectoryTest {
 protected:
  static GeneralRun RunGeneral(const std::vector<std::string>& answers) {
    ScriptedPresenter scripted(answers);
    scripted.keepPages = true;
    auto console = std::make_unique<Console>(scripted);
    auto run = std::make_unique<morv::Run>(*console);
    GeneralRun result;
    result.exitCode = RunToEnd(*console, [&] { RunMorv(*run); });
    result.screens = scripted.screens;
    result.screens.push_back(scripted.finalScreen);
    result.pages = std::move(scripted.pages);
    result.lastPage = scripted.lastPage;
    result.sections = run->sections;
    EXPECT_TRUE(scripted.AllTyped()) << "answers left over";
    return result;
  }

  std::string Archive() const { return ReadBytes(directory_ / kArchiveName); }
  bool ArchiveExists() const { return std::filesystem::exists(directory_ / kArchiveName); }
};

}  // namespace morv::test
