#pragma once

// A whole run of the circular method driven in-process: the job data, the slope and then the
// lines a test gives, in a fresh directory that holds the archive file.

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
  return ReadBytes(std::string(MORV_SOURCE_DIR) + "/tests/circular/golden/" + name);
}

// How often a text holds a part.
inline int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The row of slice j in the table of page 3 of a report.
inline std::string DataRow(const std::string& report, int j) {
  const auto table = report.find("N/m2     N/m\r\n");
  std::size_t at = report.find("\r\n", table) + 2;
  for (int row = 1; row < j; ++row) at = report.find("\r\n", at) + 2;
  return report.substr(at, report.find("\r\n", at) - at);
}

// A row that starts with the text expected and goes on, if at all, after a blank: what an
// earlier and longer value left standing behind a shorter one.
inline bool RowStartsWith(const std::string& row, const std::string& expected) {
  return row == expected || row.starts_with(expected + " ");
}

class CircularDialogueTest : public TempWorkingDirectoryTest {
 protected:
  // Runs the program on these lines to its end and returns the exit code.
  int RunDialogue(const std::vector<std::string>& lines) {
    presenter = std::make_unique<ScriptedPresenter>(lines);
    presenter->keepPages = true;
    console = std::make_unique<Console>(*presenter);
    run = std::make_unique<morv::Run>(*console);
    return RunToEnd(*console, [&] { RunMorv(*run); });
  }

  std::string Archive() const { return ReadBytes(directory_ / kArchiveName); }
  bool ArchiveExists() const { return std::filesystem::exists(directory_ / kArchiveName); }

  // The screen while the program waited for entry number `entry`, counted from 0.
  const std::string& ScreenAt(std::size_t entry) const { return presenter->screens.at(entry); }
  const std::string& LastScreen() const { return presenter->screens.back(); }
  // The page at the same wait, for the colours and pixels of a screen that later screens have
  // covered.
  const Page& PageAt(std::size_t entry) const { return presenter->pages.at(entry); }

  std::unique_ptr<ScriptedPresenter> presenter;
  std::unique_ptr<Console> console;
  std::unique_ptr<morv::Run> run;
};

}  // namespace morv::test
