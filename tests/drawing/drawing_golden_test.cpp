/*
 * Draws fixed examples into a temporary folder and compares the PNG files with stored references,
 * pixel by pixel. The corrections of a review are checked by counting pixels of their own colours
 * before and after, which needs no reference. The circular and general writers take a path without
 * extension and produce an SVG and a PNG, while the search map writer takes the full PNG name. All
 * pictures depend on the pinned fonts, so these have to be set before the first one is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

#include "drawing/golden_picture.h"
#include "drawing/pictures.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// Registered while globals are initialised, so its SetUp runs before the first test. GoogleTest
// owns the object and deletes it.
const auto* const kFonts = ::testing::AddGlobalTestEnvironment(new PinnedFonts);

class DrawingTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    // Other fonts would change the pixels, so without these files the tests are skipped instead of
    // failing.
    if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    TempDirectoryTest::SetUp();
  }
  std::string Stem(const std::string& name) const { return (directory_ / name).string(); }
};

TEST_F(DrawingTest, CircularWorkedExampleMatchesItsReference) {
  std::string why;
  ASSERT_TRUE(WriteCircularDrawing(CircularWorkedExample(), Stem("circular"), why)) << why;
  ExpectMatchesGolden(directory_ / "circular.png", "circular_worked_example");
  // The SVG is only checked for its XML opening; the comparison of shapes rests on the PNG.
  EXPECT_TRUE(ReadBytes(directory_ / "circular.svg").starts_with("<?xml"));
}

TEST_F(DrawingTest, CircularCorrectedExampleMatchesItsReference) {
  std::string why;
  ASSERT_TRUE(WriteCircularDrawing(CircularCorrectedExample(), Stem("corrected"), why)) << why;
  ExpectMatchesGolden(directory_ / "corrected.png", "circular_corrected");
}

TEST_F(DrawingTest, GeneralWorkedExampleMatchesItsReference) {
  std::string why;
  ASSERT_TRUE(WriteGeneralDrawing(GeneralWorkedExample(), Stem("general"), why)) << why;
  ExpectMatchesGolden(directory_ / "general.png", "general_worked_example");
  EXPECT_TRUE(ReadBytes(directory_ / "general.svg").starts_with("<?xml"));
}

int PixelsOfColour(const Pixels& pixels, std::uint32_t rgb) {
  // Only fully opaque pixels of exactly this colour count. Edge pixels blended by antialiasing are
  // left out.
  return static_cast<int>(std::count(pixels.argb.begin(), pixels.argb.end(), 0xff000000u | rgb));
}

// Each value a review can correct shows in the drawing, in a colour nothing else uses.
TEST_F(DrawingTest, ACorrectedValueChangesTheDrawing) {
  // The same h = 1 on slice 2 appears twice: with hCorrected set it is looked for in the
  // correction colour, without it in the water table's.
  const struct {
    const char* name;
    void (*correct)(CircularDrawing&);
    std::uint32_t colour;
  } cases[] = {
      {"z of slice 3",
       [](CircularDrawing& d) {
         d.slices[2].z = 4.5f;
         d.slices[2].zCorrected = true;
       },
       0xe06a00},
      {"h of slice 2",
       [](CircularDrawing& d) {
         d.slices[1].h = 1;
         d.slices[1].hCorrected = true;
       },
       0xe06a00},
      {"a water table", [](CircularDrawing& d) { d.slices[1].h = 1; }, 0x1f6fd0},
      {"a load on slice 1", [](CircularDrawing& d) { d.slices[0].q = 30000; }, 0x7b2d8e},
      {"k below 1.3", [](CircularDrawing& d) { d.k = 1.29f; }, 0xd7191c},
  };
  std::string why;
  ASSERT_TRUE(WriteCircularDrawing(CircularWorkedExample(), Stem("before"), why)) << why;
  const Pixels before = ReadPng(directory_ / "before.png");
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // A fresh copy for each case keeps one correction from carrying over into the next.
    CircularDrawing drawing = CircularWorkedExample();
    row.correct(drawing);
    ASSERT_TRUE(WriteCircularDrawing(drawing, Stem("after"), why)) << why;
    const Pixels after = ReadPng(directory_ / "after.png");
    // None of the colour may be there beforehand, otherwise the pixels counted afterwards would
    // not prove that the correction drew them.
    EXPECT_EQ(PixelsOfColour(before, row.colour), 0);
    EXPECT_GT(PixelsOfColour(after, row.colour), 50);
  }
}

TEST_F(DrawingTest, AFolderThatIsNotThereGetsNoFile) {
  std::string why;
  EXPECT_FALSE(WriteCircularDrawing(CircularWorkedExample(), Stem("manca/001-circolare"), why));
  // The reason has to name the missing folder, so the user can tell which path failed.
  EXPECT_NE(why.find("manca"), std::string::npos) << why;
  // A map with no values is refused as well, although its folder exists.
  EXPECT_FALSE(WriteSearchMap(SearchMapDrawing{}, Stem("map.png"), why));
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

// A small synthetic grid: k grows with the distance from (3, 2), with no admissible circle in
// one corner, so both lines, the missing cells and the critical point all show.
SearchMapDrawing SyntheticMap() {
  // Nine columns over 0 to 8 and seven rows over 0 to 6 give steps of 1, so a column number is
  // also its b1 and a row number its b2. The values go in row by row with b1 running fastest, 63
  // in all, of which the four at rows 5 and 6, columns 7 and 8, are NAN.
  SearchMapDrawing map;
  map.b1First = 0;
  map.b1Last = 8;
  map.b1Count = 9;
  map.b2First = 0;
  map.b2Last = 6;
  map.b2Count = 7;
  for (int row = 0; row < map.b2Count; ++row)
    for (int column = 0; column < map.b1Count; ++column)
      map.k.push_back(
          row >= 5 && column >= 7 ? NAN : 0.75f + 0.13f * std::hypot(column - 3.0f, row - 2.0f));
  // Has to agree with the grid: at column 3, row 2 the distance is 0 and k is 0.75.
  map.criticalB1 = 3;
  map.criticalB2 = 2;
  map.criticalK = 0.75f;
  return map;
}

TEST_F(DrawingTest, SearchMapOfASyntheticGridMatchesItsReference) {
  std::string why;
  ASSERT_TRUE(WriteSearchMap(SyntheticMap(), (directory_ / "map.png").string(), why)) << why;
  ExpectMatchesGolden(directory_ / "map.png", "search_map");
}

}  // namespace
}  // namespace morv::test
