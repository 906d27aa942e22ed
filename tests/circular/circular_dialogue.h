#pragma once

// A whole run of the circular method driven in-process: the job data, the slope and then the
// lines a test gives, in a fresh directory that holds the archive file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

inline constexpr const char* kArchiveName = "PENDIO.ARC";

// The job data of every run here: the archive file, the description, C = 0.07, circular.
inline std::vector<std::string> JobLines() {
  return {kArchiveName, "Pendio di prova", "0.07", "1"};
}
// The slope of the worked example: L = 10, H = 5, Yt = 18000, f' = 30, c = 10000.
inline std::vector<std::string> SlopeLines() { return {"10", "5", "18000", "30", "10000"}; }
// The circle b1 = 2, b2 = 3, R and n = 5.
inline std::vector<std::string> CircleLines(const std::string& R = "12") {
  return {"2", "3", R, "5"};
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

// A file of tests/circular/golden, byte for byte.
inline std::string Golden(const std::string& name) {
  std::ifstream in(std::string(MORV_SOURCE_DIR) + "/tests/circular/golden/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How often a text holds a part.
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// One row of a grid text, counted from 1.
inline std::string RowOf(const std::string& grid, int row) {
  std::istringstream lines(grid);
  std::string line;
  for (int r = 1; r <= row; ++r) std::getline(lines, line);
  return line;
}

// Keeps a copy of the page at every new entry, for the colours and pixels of a screen that
// later screens have covered.
class PageRecorder final : public Presenter {
 public:
  explicit PageRecorder(ScriptedPresenter& scripted) : scripted_(scripted) {}
  Key NextKey(const Page& page, Wait wait) override {
    if (wait == Wait::NewEntry) pages.push_back(std::make_unique<Page>(page));
    return scripted_.NextKey(page, wait);
  }
  void Bell() override { scripted_.Bell(); }
  void Finish(const Page& page) override { scripted_.Finish(page); }

  std::vector<std::unique_ptr<Page>> pages;

 private:
  ScriptedPresenter& scripted_;
};

// A row that starts with the text expected and goes on, if at all, after a blank: what an
// earlier and longer value left standing behind a shorter one.
inline bool RowStartsWith(const std::string& row, const std::string& expected) {
  return row == expected || row.starts_with(expected + " ");
}

class CircularDialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morv-circular-XXXXXX").string();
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

  // Runs the program on these lines to its end and returns the exit code.
  int RunDialogue(const std::vector<std::string>& lines) {
    presenter = std::make_unique<ScriptedPresenter>(lines);
    recorder = std::make_unique<PageRecorder>(*presenter);
    console = std::make_unique<Console>(*recorder);
    run = std::make_unique<morv::Run>(*console);
    return RunToEnd(*console, [&] { RunMorv(*run); });
  }

  std::string Archive() const {
    std::ifstream in(directory_ / kArchiveName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool ArchiveExists() const { return std::filesystem::exists(directory_ / kArchiveName); }

  // The screen while the program waited for entry number `entry`, counted from 0.
  const std::string& ScreenAt(std::size_t entry) const { return presenter->screens.at(entry); }
  const std::string& LastScreen() const { return presenter->screens.back(); }
  // The page at the wait for a new entry, counted as the screens are; the waits for a single
  // key are not among them.
  const Page& PageAt(std::size_t entry) const { return *recorder->pages.at(entry); }

  std::unique_ptr<ScriptedPresenter> presenter;
  std::unique_ptr<PageRecorder> recorder;
  std::unique_ptr<Console> console;
  std::unique_ptr<morv::Run> run;

 private:
  std::filesystem::path directory_;
  std::filesystem::path previous_;
};

}  // namespace morv::testing
