#include "presenters/window/window_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace morv {
namespace {

TEST(WindowGeometry, ThePictureIsTheLargestCentred4To3Rectangle) {
  struct Row {
    int width, height;
    PictureRect picture;
  };
  const Row rows[] = {
      {960, 720, {0, 0, 960, 720}},        // exactly 4:3
      {1200, 500, {267, 0, 666, 500}},     // wide: bars left and right
      {640, 1000, {0, 260, 640, 480}},     // tall: bars above and below
      {1920, 1080, {240, 0, 1440, 1080}},  // a full-screen desktop
      {1, 1, {0, 0, 1, 1}},                // never an empty picture
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FitPicture(row.width, row.height), row.picture) << row.width << "x" << row.height;
  }
}

TEST(WindowGeometry, PagePixelsAreRepeatedByTheWholeNumberAboveTheFinalScale) {
  // 720 rows for 350 is a little over 2: each row is repeated 3 times, then reduced, so
  // no row is ever drawn taller than its neighbours.
  EXPECT_EQ(WholeScale(720, kPageHeight), 3);
  EXPECT_EQ(WholeScale(700, kPageHeight), 2);
  EXPECT_EQ(WholeScale(960, kPageWidth), 2);
  EXPECT_EQ(WholeScale(640, kPageWidth), 1);
  EXPECT_EQ(WholeScale(200, kPageWidth), 1);
}

TEST(WindowGeometry, TheFirstWindowFitsTheDesktop) {
  EXPECT_EQ(InitialWindowSize(1280, 1024), (PictureRect{0, 0, 960, 720}));
  EXPECT_EQ(InitialWindowSize(2560, 1440), (PictureRect{0, 0, 1280, 960}));
  EXPECT_EQ(InitialWindowSize(800, 600), (PictureRect{0, 0, 640, 480}));
  EXPECT_EQ(InitialWindowSize(640, 480), (PictureRect{0, 0, 544, 408}));
}

TEST(WindowGeometry, ColourZeroShowsTheBackground) {
  Page page;
  page.DrawLine({0, 0}, {0, 0}, 12);
  page.DrawLine({639, 349}, {639, 349}, 0);
  page.SetBackground(7);
  std::vector<std::uint32_t> argb(kPageWidth * kPageHeight);
  PageToArgb(page, argb.data(), kPageWidth);
  Rgb red = page.Colour(12), grey = EgaColour(7);
  auto pack = [](Rgb c) { return 0xff000000u | c.red << 16 | c.green << 8 | c.blue; };
  EXPECT_EQ(argb[0], pack(red));
  EXPECT_EQ(argb.back(), pack(grey));
}

TEST(WindowGeometry, TheCursorUnderlinesItsCellInTheTextColour) {
  // In a 4:3 picture of 1280 x 960, a cell is 16 pixels wide and about 38 high.
  EXPECT_EQ(CursorMark(PictureRect{0, 0, 1280, 960}, 1, 1), (PictureRect{0, 32, 16, 6}));
  EXPECT_EQ(CursorMark(PictureRect{100, 0, 640, 350}, 25, 81), (PictureRect{732, 348, 8, 2}));

  Page page;
  page.SetCursor(16, 52);
  EXPECT_EQ(CursorColourIndex(page), 15);  // nothing written near it
  page.PutGlyph(16, 51, ' ', 8);
  EXPECT_EQ(CursorColourIndex(page), 8);
}

}  // namespace
}  // namespace morv
