// What the drawings tell their caller: written, not drawable (a warning) or not written (an
// output lost), and the next free name when a drawing must not replace another.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawing/golden_picture.h"
#include "drawing/pictures.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

class DrawingNamesTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    TempDirectoryTest::SetUp();
  }
  DrawingFiles Files(const std::string& stem, ExistingOutput existing) const {
    return {(directory_ / stem).string(), existing, {}};
  }
};

TEST_F(DrawingNamesTest, ADrawingTheDataCannotMakeIsToldApartFromOneNotWritten) {
  CircularDrawing uncircular = CircularWorkedExample();
  uncircular.D = 0;
  uncircular.E = 0;
  DrawingFiles files = Files("001-circolare", ExistingOutput::Keep);
  EXPECT_EQ(DrawCircular(uncircular, files), DrawingOutcome::NotDrawable);
  EXPECT_EQ(files.why, "cerchio non disegnabile");
  DrawingFiles missing = Files("manca/001-circolare", ExistingOutput::Keep);
  EXPECT_EQ(DrawCircular(CircularWorkedExample(), missing), DrawingOutcome::NotWritten);
  EXPECT_EQ(missing.why,
            (directory_ / "manca/001-circolare.svg").string() + ": cartella inesistente");
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

// Either file of a pair taken is enough to pass the stem over, so a pair never mixes two
// drawings; a drawing that may replace keeps its stem.
TEST_F(DrawingNamesTest, KeptNamesPassToTheNextFreeStem) {
  WriteBytes(directory_ / "001-circolare.png", "another archive's drawing");
  WriteBytes(directory_ / "001-circolare-2.svg", "and another");
  DrawingFiles kept = Files("001-circolare", ExistingOutput::Keep);
  ASSERT_EQ(DrawCircular(CircularWorkedExample(), kept), DrawingOutcome::Written) << kept.why;
  EXPECT_EQ(kept.pathStem, (directory_ / "001-circolare-3").string());
  EXPECT_EQ(ReadBytes(directory_ / "001-circolare.png"), "another archive's drawing");
  EXPECT_EQ(ReadBytes(directory_ / "001-circolare-2.svg"), "and another");
  EXPECT_FALSE(std::filesystem::exists(directory_ / "001-circolare.svg"));
  EXPECT_TRUE(ReadBytes(directory_ / "001-circolare-3.png").starts_with("\x89PNG"));

  DrawingFiles replaced = Files("001-circolare", ExistingOutput::Replace);
  ASSERT_EQ(DrawCircular(CircularWorkedExample(), replaced), DrawingOutcome::Written);
  EXPECT_EQ(replaced.pathStem, (directory_ / "001-circolare").string());
  EXPECT_TRUE(ReadBytes(directory_ / "001-circolare.png").starts_with("\x89PNG"));
}

}  // namespace
}  // namespace morv::test
