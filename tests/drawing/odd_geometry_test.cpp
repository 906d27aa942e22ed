/*
 * Writes drawings of unusual slopes as PNG and SVG and checks that the writer's answer, its reason
 * and the files on disk agree. Each case starts from a fresh worked example, changed by a small
 * function or given other sections, and states in `drawn` which outcome is due. All cases share
 * one stem, so the files are removed after each; otherwise a refusal would find the pictures of
 * the case before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing/golden_picture.h"
#include "drawing/pictures.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// Nothing of the slope is validated but H's upper limit, so a drawing meets every shape a user
// can type: each is drawn, or refused with a reason, and never half-written.
class OddGeometryTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    // The skip returns before the base class has set anything up. GoogleTest then passes over the
    // test body but still calls TearDown.
    if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    TempDirectoryTest::SetUp();
  }
  std::string Stem() const { return (directory_ / "drawing").string(); }
  // Judges by the opening bytes, the PNG signature and the XML declaration, and is false as soon
  // as one of the two files lacks them.
  bool BothWhole() const {
    return ReadBytes(directory_ / "drawing.png").starts_with("\x89PNG") &&
           ReadBytes(directory_ / "drawing.svg").starts_with("<?xml");
  }
};

TEST_F(OddGeometryTest, CircularShapesAreDrawnOrRefused) {
  const struct {
    const char* name;
    void (*shape)(CircularDrawing&);
    bool drawn;
  } cases[] = {
      {"a vertical face, L = 0", [](CircularDrawing& d) { d.L = 0; }, true},
      {"a flat ground, H = 0", [](CircularDrawing& d) { d.H = 0; }, true},
      {"a rising slope, H < 0", [](CircularDrawing& d) { d.H = -3; }, true},
      {"R in front of the crest, b1 < 0", [](CircularDrawing& d) { d.b1 = -1; }, true},
      {"a circle above the ground at two slices",
       [](CircularDrawing& d) {
         d.R = 100;
         d.slices[3].z = -0.48f;
         d.slices[4].z = -0.38f;
       },
       true},
      {"no slices", [](CircularDrawing& d) { d.slices.clear(); }, true},
      {"k not computed", [](CircularDrawing& d) { d.kComputed = false; }, true},
      {"no circle, D = E = 0",
       [](CircularDrawing& d) {
         d.D = 0;
         d.E = 0;
       },
       false},
      {"a span of zero", [](CircularDrawing& d) { d.b1 = -13; }, false},
      {"a circle of NaN", [](CircularDrawing& d) { d.D = NAN; }, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The changes count on the values of the worked example: with L = 10 and b2 = 3, a b1 of -13
    // brings L + b1 + b2 to zero.
    CircularDrawing drawing = CircularWorkedExample();
    row.shape(drawing);
    std::string why;
    EXPECT_EQ(WriteCircularDrawing(drawing, Stem(), why), row.drawn) << why;
    EXPECT_EQ(BothWhole(), row.drawn);
    // A reason is due exactly when the drawing is refused.
    EXPECT_EQ(why.empty(), row.drawn);
    // Removing a file that does not exist is no error, so this serves refused cases too. Whatever
    // remains afterwards has another name, such as a temporary file, and fails the check for an
    // empty directory.
    std::filesystem::remove(directory_ / "drawing.png");
    std::filesystem::remove(directory_ / "drawing.svg");
    EXPECT_TRUE(std::filesystem::is_empty(directory_));
  }
}

TEST_F(OddGeometryTest, GeneralShapesAreDrawnOrRefused) {
  const struct {
    const char* name;
    std::vector<SectionDrawing> sections;
    bool drawn;
  } cases[] = {
      {"two sections", {{0, 5, 0, 0, 0}, {10, 0, 0, 0, 100}}, true},
      {"sections out of order", {{10, 5, 1, 1, 0}, {0, 6, 2, 2, 0}, {5, 4, 0, 3, 0}}, true},
      {"sections at the same x", {{3, 5, 1, 1, 0}, {3, 6, 2, 2, 0}}, true},
      {"a single section", {{0, 5, 1, 1, 0}}, false},
      {"no section", {}, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    GeneralDrawing drawing = GeneralWorkedExample();
    // Only the sections are replaced; the rest of the worked example stays.
    drawing.sections = row.sections;
    std::string why;
    EXPECT_EQ(WriteGeneralDrawing(drawing, Stem(), why), row.drawn) << why;
    EXPECT_EQ(BothWhole(), row.drawn);
    std::filesystem::remove(directory_ / "drawing.png");
    std::filesystem::remove(directory_ / "drawing.svg");
  }
}

}  // namespace
}  // namespace morv::test
