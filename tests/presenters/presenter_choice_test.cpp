// Which presenter the program starts with, seen from outside: run without a terminal and
// without a display, as CI and scripts run it.

#include <gtest/gtest.h>

#include "child_process.h"

namespace morv::test {
namespace {

namespace fs = std::filesystem;

// The folder of a test that runs the program is its run's own: one folder right under the
// temporary folder, whatever slashes its name has, closed to other users, and new at every
// call, so that a folder another user's run left cannot stop this one.
TEST(FreshDirectory, IsTheRunsOwnWithNoSharedFolderAboveIt) {
  const fs::path one = FreshDirectory("morv-fresh-Suite/Test/ALRM");
  const fs::path two = FreshDirectory("morv-fresh-Suite/Test/ALRM");
  ASSERT_FALSE(one.empty());
  ASSERT_FALSE(two.empty());
  EXPECT_NE(one, two);
  EXPECT_EQ(one.parent_path(), fs::temp_directory_path());
  EXPECT_EQ(fs::status(one).permissions() & fs::perms::all, fs::perms::owner_all);
  fs::remove_all(one);
  fs::remove_all(two);
  EXPECT_FALSE(fs::exists(fs::temp_directory_path() / "morv-fresh-Suite"));
}

struct Start {
  int exitCode;
  std::string output;
};

// Runs the program with standard input from /dev/null and no display at all.
Start RunWithoutTerminal(const std::vector<std::string>& arguments) {
  fs::path directory = FreshDirectory("morv-choice");
  std::vector<std::string> argv = {MORV_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  ChildProcess morv(argv, {"DISPLAY=", "WAYLAND_DISPLAY="}, directory, directory / "log");
  std::optional<int> code = morv.WaitForExit();
  Start start{code.value_or(-1), ReadBytes(directory / "log")};
  fs::remove_all(directory);
  return start;
}

TEST(PresenterChoice, AForcedModeThatCannotStartSaysWhy) {
  struct Row {
    const char* option;
    const char* reason;
  };
  const Row rows[] = {
      {"--terminal",
       "morv: il terminale non e' disponibile: l'ingresso e l'uscita non sono un "
       "terminale\n"},
      {"--window", "morv: la finestra non e' disponibile"},
  };
  for (const Row& row : rows) {
    Start start = RunWithoutTerminal({row.option});
    EXPECT_NE(start.exitCode, 0) << row.option;
    EXPECT_TRUE(start.output.starts_with(row.reason)) << row.option << ": " << start.output;
  }
}

TEST(PresenterChoice, InputThatIsNoTerminalGoesToTheBatchMode) {
  Start start = RunWithoutTerminal({});
  // The batch mode prints the last screen: the title screen, ended by the empty input.
  EXPECT_NE(start.output.find(" Nome del File di Archivio"), std::string::npos) << start.output;
}

}  // namespace
}  // namespace morv::test
