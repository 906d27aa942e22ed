// The files of `morv search --out` against what can stand in their folder: a link planted at
// the name a temporary once had, and a disk too small for them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/program_run.h"
#include "support/small_disk.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using morv::test::ReadBytes;
using morv::test::WriteBytes;

constexpr const char* kCase = "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";
constexpr const char* kOutputs[] = {"critical-answers.txt", "map.png", "critical.svg",
                                    "critical.png"};

class SearchOutputsTest : public morv::test::TempDirectoryTest {};

// The temporaries were once named after the output and the process number, which anyone
// could guess and plant a link at: the search must write through none of them.
TEST_F(SearchOutputsTest, ALinkPlantedAtATemporaryNameRedirectsNothing) {
  WriteBytes(directory_ / "caso.toml", kCase);
  WriteBytes(directory_ / "victim.txt", "someone else's file");
  fs::create_directory(directory_ / "uscita");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The process keeps its number across exec, so its names can be planted beforehand.
    const std::string pid = std::to_string(getpid());
    for (const char* output : kOutputs)
      symlink((directory_ / "victim.txt").c_str(),
              (directory_ / "uscita" / (std::string(output) + ".tmp-" + pid)).c_str());
    if (chdir(directory_.c_str()) != 0) _exit(100);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    execl(MORV_BINARY, MORV_BINARY, "search", "caso.toml", "--out", "uscita", "--threads", "2",
          nullptr);
    _exit(101);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(ReadBytes(directory_ / "victim.txt"), "someone else's file");
  EXPECT_TRUE(
      fs::is_regular_file(fs::symlink_status(directory_ / "uscita" / "critical-answers.txt")));
}

TEST_F(SearchOutputsTest, AFullDiskExits73WithOnlyWholeFiles) {
  WriteBytes(directory_ / "caso.toml", kCase);
  const morv::test::SmallDisk disk(directory_ / "disk", 12);
  if (!disk.Mounted()) GTEST_SKIP() << disk.WhyNot();
  const morv::test::ProgramOutcome outcome =
      morv::test::RunProgram(directory_, "search caso.toml --out disk --threads 2");
  EXPECT_EQ(outcome.code, 73) << outcome.errors;
  EXPECT_NE(outcome.errors.find(": disco pieno\n"), std::string::npos) << outcome.errors;
  EXPECT_EQ(outcome.errors.find("morv-tmp"), std::string::npos) << outcome.errors;
  // The text outputs stand on their own: each file there is one that was written whole.
  for (const fs::directory_entry& entry : fs::directory_iterator(directory_ / "disk")) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("morv-tmp"), std::string::npos) << name;
    if (name == "critical-answers.txt") {
      EXPECT_TRUE(ReadBytes(entry.path()).ends_with("\n")) << name;
    }
    if (name.ends_with(".png")) {
      EXPECT_TRUE(ReadBytes(entry.path()).ends_with(std::string("IEND\xae\x42\x60\x82"))) << name;
    }
  }
}

}  // namespace
