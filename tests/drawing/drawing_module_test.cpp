#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "console/module_loader.h"
#include "drawing/drawing.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/shell_command.h"
#include "support/temp_directory.h"

namespace morv::testing {
namespace {

// The program's symbols that a shared object leaves undefined, or that it defines.
std::set<std::string> ProgramSymbols(const std::string& file, const char* which) {
  std::set<std::string> symbols;
  std::istringstream lines(Output(std::string("nm -D ") + which + " '" + file + "' 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t name = line.find("_ZN4morv");
    if (name != std::string::npos) symbols.insert(line.substr(name));
  }
  return symbols;
}

class DrawingModuleTest : public TempDirectoryTest {};

// The module is found in lib/morv beside the tests' folder as it is beside the program.
TEST_F(DrawingModuleTest, LoadsAndDrawsThroughItsTable) {
  std::string why;
  const DrawingModule* module = LoadDrawingModule(why);
  ASSERT_NE(module, nullptr) << why;
  const std::string stem = (directory_ / "001-circolare").string();
  DrawingFiles files{stem, ExistingOutput::Replace, {}};
  ASSERT_EQ(module->drawCircular(CircularWorkedExample(), files), DrawingOutcome::Written)
      << files.why;
  EXPECT_TRUE(ReadBytes(stem + ".png").starts_with("\x89PNG"));
  WriteBytes(directory_ / "ALTRO.TXT", "niente\r\n");
  std::ostringstream messages;
  EXPECT_EQ(
      module->printArchive(
          {(directory_ / "ALTRO.TXT").string(), "", (directory_ / "OUT.pdf").string()}, messages),
      65);
}

// The module takes the console from the program that loads it: everything of the program it
// leaves undefined, the program must export.
TEST(DrawingModuleSymbolsTest, TheProgramExportsWhatTheModuleNeeds) {
  const std::string module = ModuleDirectory() + "/morv_drawing.so";
  const std::string program = MORV_BINARY;
  if (!HaveTool("nm")) GTEST_SKIP() << "nm is not installed";
  const std::set<std::string> needed = ProgramSymbols(module, "--undefined-only");
  const std::set<std::string> exported = ProgramSymbols(program, "--defined-only");
  ASSERT_FALSE(exported.empty()) << program << " exports nothing of the program";
  for (const std::string& symbol : needed) EXPECT_TRUE(exported.contains(symbol)) << symbol;
}

}  // namespace
}  // namespace morv::testing
