#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "circular/circular.h"
#include "circular/circular_steps.h"
#include "circular_dialogue.h"
#include "console/console.h"
#include "console/screen_picture.h"
#include "flow/run.h"
#include "support/scripted_presenter.h"

namespace morv::testing {
namespace {

class FigureTest : public ::testing::Test {
 protected:
  FigureTest() { console.InitScreen(); }

  int PixelAt(int pixelX, int pixelY) const { return console.page().Pixel(pixelX, pixelY); }

  ScriptedPresenter presenter;
  Console console{presenter};
  morv::Run run{console};
};

TEST_F(FigureTest, LeavesTheCursorBelowTheFigureInDarkGreyOnLightGrey) {
  DrawCircularFigure(run);
  EXPECT_EQ(console.Row(), 17);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(console.Foreground(), 8);
  EXPECT_EQ(console.page().Background(), 7);
}

TEST_F(FigureTest, TrialCircleRunsFromBesideRDownToJustPastP) {
  DrawCircularFigure(run);
  // The arc's ends, and the marker rings of R at (208, 87) and of P at (503, 174).
  EXPECT_EQ(PixelAt(208, 89), 12);
  EXPECT_EQ(PixelAt(509, 172), 12);
  EXPECT_EQ(PixelAt(204, 87), 12);
  EXPECT_EQ(PixelAt(212, 87), 12);
  EXPECT_EQ(PixelAt(499, 174), 12);
  EXPECT_EQ(PixelAt(507, 174), 12);
  // The bottom of the arc, straight below the centre (399, 52): 52 + 198 * 187 / 256.
  const int bottom = 52 + 198 * 187 / 256;
  EXPECT_TRUE(PixelAt(399, bottom) == 12 || PixelAt(399, bottom + 1) == 12);
  EXPECT_EQ(PixelAt(399, bottom + 3), 0);
}

TEST_F(FigureTest, LabelsOfRowSixteenCutTheDimensionLine) {
  DrawCircularFigure(run);
  EXPECT_EQ(RowOf(GridText(console.page()), 16),
            "                               b1                 L          b2");
  constexpr int kLineY = 222;
  // The line runs from the tick of R (x 208) to the end at x = 0.6 (pixel 511).
  for (int x = 208; x <= 511; ++x) {
    const int column = x / kCellWidth + 1;
    const bool label = column == 32 || column == 33 || column == 51 || column == 62 || column == 63;
    if (!label) {
      EXPECT_EQ(PixelAt(x, kLineY), 8) << x;
    }
  }
  for (int column : {32, 33, 51, 62, 63}) {
    int uncovered = 0;
    for (int x = (column - 1) * kCellWidth; x < column * kCellWidth; ++x) {
      uncovered += PixelAt(x, kLineY) == 0;
    }
    EXPECT_GT(uncovered, 0) << column;
  }
}

TEST_F(FigureTest, DrawingItTwiceChangesNothing) {
  DrawCircularFigure(run);
  const Page once = console.page();
  console.MoveCursor(1, 1);
  DrawCircularFigure(run);
  EXPECT_TRUE(
      std::equal(once.Pixels(), once.Pixels() + kPageWidth * kPageHeight, console.page().Pixels()));
  EXPECT_EQ(GridText(once), GridText(console.page()));
}

TEST_F(FigureTest, HeaderFillsTheFirstFourRowsAboveTheFigure) {
  console.SetColors(8, 7);
  console.ClearScreen();
  ShowCircularHeader(run);
  const std::string grid = GridText(console.page());
  EXPECT_EQ(RowOf(grid, 1), "MORV - verifica di stabilita' dei pendii - edizione 1.0");
  EXPECT_EQ(RowOf(grid, 2), "PROGRAMMA:MORV/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  EXPECT_EQ(RowOf(grid, 3), "Metodo Fellenius" + std::string(64, '_'));
  EXPECT_EQ(RowOf(grid, 4), std::string(52, ' ') + "C");
  EXPECT_EQ(console.page().CellAt(4, 53).colour, 12);
  EXPECT_EQ(RowOf(grid, 17), "");
  EXPECT_EQ(console.Row(), 17);
  EXPECT_EQ(console.Column(), 1);
}

}  // namespace
}  // namespace morv::testing
