/*
 * Draws the figure of the circular method straight onto a console, without running the dialogue,
 * and examines the page that results. The pixels are held against a golden picture and against a
 * second drawing, the labels are read back as text rows, and the cursor and colours are checked
 * because later output starts from them. The header test clears the screen first and expects text
 * and figure together to end above row 17.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "circular/circular.h"
#include "circular/circular_steps.h"
#include "circular_dialogue.h"
#include "console/console.h"
#include "console/screen_picture.h"
#include "support/golden_picture.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"

namespace morv::test {
namespace {

class FigureTest : public ::testing::Test {
 protected:
  FigureTest() { console.InitScreen(); }

  // Declared before the console, which is constructed on it and must be destroyed first.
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

// The whole figure against its golden picture: every line, arc, marker and label, in its
// colour, on the light grey of colour 0.
TEST_F(FigureTest, MatchesItsGoldenPicture) {
  DrawCircularFigure(console);
  // The labels of row 16 stand on the dimension line and cut it.
  EXPECT_EQ(RowOf(GridText(console.page()), 16),
            "                               b1                 L          b2");
  MORV_EXPECT_GOLDEN_PICTURE(console.page(), GoldenPicture("circular", "figure"));
}

TEST_F(FigureTest, DrawingItTwiceChangesNothing) {
  DrawCircularFigure(console);
  // Held by value, so that the comparison sets the first drawing against the second and not the
  // page against itself.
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
  // 16 characters and 64 underscores fill the 80 columns of the row.
  EXPECT_EQ(RowOf(grid, 3), "Metodo Fellenius" + std::string(64, '_'));
  // 52 blanks put the C in column 53, the cell whose colour is checked next.
  EXPECT_EQ(RowOf(grid, 4), std::string(52, ' ') + "C");
  EXPECT_EQ(console.page().CellAt(4, 53).colour, 12);
  EXPECT_EQ(RowOf(grid, 17), "");
  EXPECT_EQ(console.Row(), 17);
  EXPECT_EQ(console.Column(), 1);
}

}  // namespace
}  // namespace morv::test
