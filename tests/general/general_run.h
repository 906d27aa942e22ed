#pragma once

// Drives whole runs of the general analysis in-process, from the job data on, in a fresh
// directory of its own so that the archive file has the same name in every run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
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

inline constexpr const char* kArchiveName = "BISHOP.TXT";

struct GeneralRun {
  int exitCode = -1;
  std::vector<std::string> screens;  // at every wait, then the last screen
  std::vector<Page> pages;           // the page at every wait
  Page lastPage;
  SectionTable sections;
};

// Keeps the page of every wait besides the grids the scripted presenter keeps.
class PageKeeper final : public Presenter {
 public:
  explicit PageKeeper(ScriptedPresenter& inner) : inner_(inner) {}
  Key NextKey(const Page& page, Wait wait) override {
    if (wait != Wait::InEntry) pages.push_back(page);
    return inner_.NextKey(page, wait);
  }
  void Bell() override { inner_.Bell(); }
  void Finish(const Page& page) override { inner_.Finish(page); }
  std::vector<Page> pages;

 private:
  ScriptedPresenter& inner_;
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

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Golden(const std::string& name) {
  return ReadBytes(std::string(MORV_SOURCE_DIR) + "/tests/general/golden/" + name);
}

// Row 1 to 25 of a screen as GridText gives it.
inline std::string RowOf(const std::string& screen, int row) {
  std::istringstream lines(screen);
  std::string line;
  for (int at = 1; std::getline(lines, line); ++at)
    if (at == row) return line;
  return "";
}

// Each test runs in a directory of its own, where the archive file is kArchiveName.
class GeneralRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morv-general-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  static GeneralRun RunGeneral(const std::vector<std::string>& answers) {
    ScriptedPresenter scripted(answers);
    PageKeeper keeper(scripted);
    auto console = std::make_unique<Console>(keeper);
    auto run = std::make_unique<morv::Run>(*console);
    GeneralRun result;
    result.exitCode = RunToEnd(*console, [&] { RunMorv(*run); });
    result.screens = scripted.screens;
    result.screens.push_back(scripted.finalScreen);
    result.pages = std::move(keeper.pages);
    result.lastPage = scripted.lastPage;
    result.sections = run->sections;
    EXPECT_TRUE(scripted.AllTyped()) << "answers left over";
    return result;
  }

  std::string Archive() const { return ReadBytes(directory_ + "/" + kArchiveName); }
  bool ArchiveExists() const { return std::filesystem::exists(directory_ + "/" + kArchiveName); }

  std::string directory_;
  std::filesystem::path previous_;
};

}  // namespace morv::testing
