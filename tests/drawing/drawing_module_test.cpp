#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "drawing/drawing_module.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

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
  EXPECT_EQ(module->printArchive(
                PrintOf((directory_ / "ALTRO.TXT").string(), "", (directory_ / "OUT.pdf").string()),
                messages),
            65);
}

}  // namespace
}  // namespace morv::test
