#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "circular/circular.h"
#include "circular/circular_steps.h"
#include "circular_dialogue.h"
#include "console/console.h"
#include "console/screen_picture.h"
#include "support/scripted_presenter.h"
#include "support/window_pixels.h"

namespace morv::testing {
namespace {

class FigureTest : public ::testing::Test {
 protected:
  FigureTest() { console.InitScreen(); }

  int PixelAt(int pixelX, int pixelY) const { return console.page().Pixel(pixelX, pixelY); }

  ScriptedPresenter presenter;
  Console console{presenter};
};

TEST_F(FigureTest, LeavesTheCursorBelowTheFigureInDarkGreyOnLightGrey) {
  DrawCircularFigure(console);
  EXPECT_EQ(console.Row(), 17);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(console.Foreground(), 8);
  EXPECT_EQ(console.page().Background(), 7);
}

TEST_F(FigureTest, TrialCircleRunsFromBesideRDownToJustPastP) {
  DrawCircularFigure(console);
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

TEST_F(FigureTest, EveryLineAndLabelStandsInItsPlaceAndColour) {
  DrawCircularFigure(console);
  struct Point {
    const char* what;
    float x, y;
    int colour;
  };
  // A point of each line away from the others and from the labels; a line passes within one
  // pixel of it.
  const Point points[] = {
      {"base of the slope triangle", 0.35f, 0.1f, 8},
      {"side of the slope triangle", 0.3f, 0.15f, 8},
      {"upper slope face", 0.15f, 0.35f, 8},
      {"lower slope face", 0.4f, 0.1f, 8},
      {"toe level", 0.65f, 0, 8},
      {"crest level", -0.2f, 0.5f, 8},
      {"dimension line of b1, L and b2", 0.3f, -0.27f, 8},
      {"tick at the toe", 0.5f, -0.2f, 8},
      {"tick at the crest edge", 0, -0.2f, 8},
      {"tick at P", 0.58f, -0.2f, 8},
      {"tick at R", -0.35f, -0.2f, 8},
      {"tick above R", -0.35f, 0.35f, 8},
      {"tick above the crest edge", 0, 0.35f, 8},
      {"dimension line of H", -0.7f, 0.25f, 8},
      {"upper tick of H", -0.75f, 0.5f, 8},
      {"x direction", 0.13f, 0.5f, 8},
      {"lower tick of H", -0.75f, 0, 8},
      {"toe level mark", 0.35f, 0, 8},
      {"crest level mark", -0.25f, 0, 8},
      {"radius to R", -0.05f, 0.6f, 12},
      {"radius to P", 0.415f, 0.35f, 12},
      {"y direction", -0.35f, 0.2f, 8},
      {"water table towards P", 0.24f, 0.065f, 11},
      {"water table behind the crest", -0.225f, 0.35f, 11},
      {"u", 0.18f, 0, 11},
      {"h", 0.18f, 0.215f, 9},
      {"z", 0.17f, 0.1f, 12},
      {"right side of the slice", 0.21f, 0.08f, 8},
      {"left side of the slice", 0.13f, 0.13f, 8},
  };
  const Page& page = console.page();
  for (const Point& p : points) EXPECT_TRUE(ColourNear(page, p.x, p.y, p.colour)) << p.what;

  struct Label {
    int row, column;
    char character;
    int colour;
  };
  const Label labels[] = {
      {8, 30, 'f', 11}, {13, 48, 'u', 11}, {10, 48, 'h', 9}, {10, 57, '\'', 8}, {12, 46, 'z', 12},
      {7, 50, '/', 8},  {6, 50, 'X', 8},   {4, 53, 'C', 12}, {6, 23, 'R', 8},   {6, 42, 'q', 8},
      {9, 60, 'r', 12}, {11, 28, 'Y', 8},  {10, 14, 'H', 8}, {14, 65, 'P', 8},  {16, 62, 'b', 8},
      {16, 51, 'L', 8}, {16, 33, '1', 8},
  };
  for (const Label& l : labels) {
    const Cell& cell = page.CellAt(l.row, l.column);
    EXPECT_EQ(cell.character, l.character) << l.row << "," << l.column;
    EXPECT_EQ(cell.colour, l.colour) << l.row << "," << l.column;
  }
}

TEST_F(FigureTest, LabelsOfRowSixteenCutTheDimensionLine) {
  DrawCircularFigure(console);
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
  DrawCircularFigure(console);
  const Page once = console.page();
  console.MoveCursor(1, 1);
  DrawCircularFigure(console);
  EXPECT_TRUE(
      std::equal(once.Pixels(), once.Pixels() + kPageWidth * kPageHeight, console.page().Pixels()));
  EXPECT_EQ(GridText(once), GridText(console.page()));
}

TEST_F(FigureTest, HeaderFillsTheFirstFourRowsAboveTheFigure) {
  console.SetColors(8, 7);
  console.ClearScreen();
  ShowCircularHeader(console);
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
