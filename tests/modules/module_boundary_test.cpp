#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "modules/module_loader.h"
#include "support/files.h"
#include "support/shell_command.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// The program's symbols in the listing of `nm OPTIONS FILE`.
std::set<std::string> ProgramSymbols(const std::string& file, const char* options) {
  std::set<std::string> symbols;
  std::istringstream lines(Output(std::string("nm ") + options + " '" + file + "' 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t name = line.find("_ZN4morv");
    if (name != std::string::npos) symbols.insert(line.substr(name));
  }
  return symbols;
}

// Each module takes the program's own code from the program that loads it: everything of the
// program it leaves undefined, the program must export.
TEST(ModuleSymbolsTest, TheProgramExportsWhatEveryModuleNeeds) {
  if (!HaveTool("nm")) GTEST_SKIP() << "nm is not installed";
  const std::string program = MORV_BINARY;
  const std::set<std::string> exported = ProgramSymbols(program, "-D --defined-only");
  ASSERT_FALSE(exported.empty()) << program << " exports nothing of the program";
  int modules = 0;
  // A module this build makes must be there: a missing one would otherwise check nothing.
  const struct {
    const char* name;
    bool built;
  } modules_of_the_build[] = {{"morv_drawing", MORV_BUILDS_DRAWING_MODULE != 0},
                              {"morv_window", MORV_BUILDS_WINDOW_MODULE != 0}};
  for (const auto& [name, built] : modules_of_the_build) {
    SCOPED_TRACE(name);
    const std::filesystem::path module = ModuleDirectories().front() / (std::string(name) + ".so");
    if (!built) continue;
    ASSERT_TRUE(std::filesystem::is_regular_file(module)) << module << " is missing";
    ++modules;
    const std::set<std::string> needed = ProgramSymbols(module.string(), "-D --undefined-only");
    EXPECT_FALSE(needed.empty()) << module << " takes nothing from the program";
    for (const std::string& symbol : needed) EXPECT_TRUE(exported.contains(symbol)) << symbol;
    // The module shows the program its entries only, and carries no second copy of what the
    // program gives the modules, such as the archive reader.
    EXPECT_TRUE(ProgramSymbols(module.string(), "-D --defined-only").empty()) << module;
    const std::set<std::string> own = ProgramSymbols(module.string(), "--defined-only");
    for (const std::string& symbol : exported) EXPECT_FALSE(own.contains(symbol)) << symbol;
  }
  if (modules == 0) GTEST_SKIP() << "no module is built";
}

struct Outcome {
  int code = -1;
  std::string errors;
};

// The program copied into DIR/bin, as a tree of its own that holds only what the test puts
// into DIR/lib/morv, run there for `morv print`.
class CopiedProgramTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(directory_ / "bin");
    std::filesystem::copy_file(MORV_BINARY, directory_ / "bin/morv");
    WriteBytes(directory_ / "archivio.txt", "niente\r\n");
  }
  Outcome Print() {
    const std::string command = "cd '" + directory_.string() +
                                "' && bin/morv print archivio.txt -o archivio.pdf"
                                " </dev/null >/dev/null 2>errors.txt";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(directory_ / "errors.txt")};
  }
};

// A program copied elsewhere is told which folders it looked in, all of them.
TEST_F(CopiedProgramTest, AMissingModuleNamesEveryFolderTried) {
  const Outcome outcome = Print();
  EXPECT_EQ(outcome.code, 69) << outcome.errors;
  EXPECT_NE(outcome.errors.find((directory_ / "lib/morv").string()), std::string::npos)
      << outcome.errors;
  EXPECT_NE(outcome.errors.find((directory_ / "bin/lib/morv").string()), std::string::npos)
      << outcome.errors;
}

TEST_F(CopiedProgramTest, AModuleOfAnotherBuildIsRefusedWithItsReason) {
  std::filesystem::create_directories(directory_ / "lib/morv");
  std::filesystem::copy_file(MORV_FOREIGN_MODULE, directory_ / "lib/morv/morv_drawing.so");
  const Outcome outcome = Print();
  EXPECT_EQ(outcome.code, 69) << outcome.errors;
  EXPECT_NE(outcome.errors.find("di un'altra compilazione di MORV (0.9.0 Release"),
            std::string::npos)
      << outcome.errors;
  EXPECT_FALSE(std::filesystem::exists(directory_ / "archivio.pdf"));
}

}  // namespace
}  // namespace morv::test
