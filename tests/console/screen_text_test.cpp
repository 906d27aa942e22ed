// Text on the screen: glyphs into cells, the column-80 rule, the line end and the scrolling
// of rows 1 to 24, and the text grid read back as UTF-8.

#include <string>

#include "console/font.h"
#include "console/screen_picture.h"
#include "console/writers.h"
#include "screen_fixture.h"

namespace morv::test {
namespace {

// The pixel rows of text row `row` (1 to 25).
int TopOf(int row) { return (row - 1) * kCellHeight; }
// The result is inclusive: row 24 ends on pixel row 24 * 14 - 1 = 335, and row 25 begins on 336.
int BottomOf(int row) { return row * kCellHeight - 1; }

TEST_F(ScreenTest, CharacterFillsItsWholeCellWithGlyphAndBackground) {
  console.FillBox(-1, -1, 1, 1, 4);  // graphics under the cell must be wiped out
  console.MoveCursor(3, 5);
  console.SetColors(14);
  console.PutChar('g');
  // Each glyph byte is one pixel row of the cell, with the leftmost pixel in the top bit. A clear
  // bit must come out as colour 0, not as the 4 left by the fill.
  const Glyph& glyph = GlyphOf('g');
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int expected = (glyph[y] & (0x80 >> x)) ? 14 : 0;
      ASSERT_EQ(PixelAt(4 * kCellWidth + x, 2 * kCellHeight + y), expected) << x << ", " << y;
    }
  }
  // The neighbouring cells keep the graphics.
  EXPECT_EQ(PixelAt(4 * kCellWidth - 1, 2 * kCellHeight), 4);
  EXPECT_EQ(PixelAt(5 * kCellWidth, 2 * kCellHeight), 4);
  EXPECT_EQ(console.Column(), 6);
  const Cell& cell = console.page().CellAt(3, 5);
  EXPECT_EQ(cell.character, 'g');
  EXPECT_EQ(cell.colour, 14);
  EXPECT_TRUE(cell.written);
  EXPECT_TRUE(cell.intact);
}

TEST_F(ScreenTest, GraphicsDrawnOverACharacterLeaveItNoLongerIntact) {
  WriteText(console, "ab");
  console.DrawLine(-1, 1, -1, 1, 12);  // pixel (0, 0), in the cell of "a"
  // One pixel in the cell is enough to end intact, while written stays true: the two flags answer
  // different questions and must not be merged.
  EXPECT_FALSE(console.page().CellAt(1, 1).intact);
  EXPECT_TRUE(console.page().CellAt(1, 1).written);
  EXPECT_TRUE(console.page().CellAt(1, 2).intact);
  console.FillBox(-1, -1, 1, 1, 12);
  EXPECT_FALSE(console.page().CellAt(1, 2).intact);
}

TEST_F(ScreenTest, LineOfEightyCharactersTakesOneRow) {
  // After 80 characters the cursor waits at column 81 of row 1. The line end moves on from there,
  // so no empty row appears before "next".
  WriteLine(console, std::string(80, 'x'));
  EXPECT_EQ(console.Row(), 2);
  EXPECT_EQ(console.Column(), 1);
  WriteText(console, "next");
  EXPECT_EQ(console.page().CellAt(2, 1).character, 'n');
  EXPECT_EQ(console.page().CellAt(1, 80).character, 'x');
}

TEST_F(ScreenTest, CharacterAfterColumnEightyStartsTheNextRow) {
  for (int i = 0; i < 80; ++i) console.PutChar('x');
  EXPECT_EQ(console.Row(), 1);
  // Column 81 is a pending state: the move to the next row is put off until another character
  // arrives.
  EXPECT_EQ(console.Column(), 81);
  console.PutChar('y');
  EXPECT_EQ(console.Row(), 2);
  EXPECT_EQ(console.Column(), 2);
  EXPECT_EQ(console.page().CellAt(2, 1).character, 'y');
}

TEST_F(ScreenTest, TextWithoutRoomLeftStartsAtColumnOneOfTheNextRow) {
  console.MoveCursor(5, 79);
  // Columns 79 and 80 have room for two characters and the text has three, so the whole text moves
  // down and column 79 stays unwritten.
  WriteText(console, "abc");
  EXPECT_EQ(console.page().CellAt(6, 1).character, 'a');
  EXPECT_FALSE(console.page().CellAt(5, 79).written);
  EXPECT_EQ(console.Row(), 6);
  EXPECT_EQ(console.Column(), 4);
}

TEST_F(ScreenTest, LineEndOnRow24ScrollsRowsOneTo24AndLeavesRow25) {
  // Row 1 text, a figure over rows 2 and 3, and a mark on row 25.
  WriteText(console, "first");
  console.MoveCursor(2, 1);
  WriteText(console, "second");
  // The y arguments invert the window mapping: y = 1 - 2 * row / 349 gives (1 - y) * 349 / 2 = row
  // again.
  console.FillBox(-0.5f, 1 - 2 * 28.0f / 349, 0.5f, 1 - 2 * 41.0f / 349, 9);  // pixel rows 28-41
  console.MoveCursor(24, 1);
  WriteText(console, "row 24");
  console.DrawLine(-1, 1 - 2 * 335.0f / 349, 1, 1 - 2 * 335.0f / 349, 12);  // pixel row 335
  console.MoveCursor(25, 1);
  WriteText(console, "bottom");
  console.DrawLine(-1, -1, 1, -1, 10);  // pixel row 349
  // This has to be a copy of the page, since the scroll below changes the console's own page and
  // the old pixels are compared afterwards.
  const Page before = console.page();
  ASSERT_EQ(before.Pixel(0, BottomOf(24)), 12);

  console.MoveCursor(24, 1);
  console.EndLine();

  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.Column(), 1);
  // Pixel rows 0 to 321 must each show what stood 14 rows lower, so the line from row 335 ends up
  // on row 321.
  for (int y = 0; y < TopOf(24); ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      ASSERT_EQ(PixelAt(x, y), before.Pixel(x, y + kCellHeight)) << x << ", " << y;
    }
  }
  EXPECT_EQ(InkedPixels(TopOf(24), BottomOf(24)), 0);
  for (int y = TopOf(25); y <= BottomOf(25); ++y) {
    for (int x = 0; x < kPageWidth; ++x) ASSERT_EQ(PixelAt(x, y), before.Pixel(x, y));
  }
  // "first" has left the page, "second" is on row 1, rows 2 to 22 are the 21 blank ones, and "row
  // 24" now stands on row 23.
  EXPECT_EQ(GridText(console.page()),
            "second\n" + std::string(21, '\n') + "row 24\n" + "\n" + "bottom\n");
}

TEST_F(ScreenTest, LineEndOnRow25ScrollsTooAndComesBackToRow24) {
  console.MoveCursor(1, 1);
  WriteText(console, "gone");
  console.MoveCursor(2, 1);
  WriteText(console, "kept");
  console.MoveCursor(25, 1);
  // "last" stays on row 25 because only rows 1 to 24 move; "gone" drops off the top and "kept"
  // takes its place.
  WriteLine(console, "last");
  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(GridText(console.page()), "kept\n" + std::string(23, '\n') + "last\n");
}

TEST_F(ScreenTest, LineEndAtThePendingColumnOfRow24ScrollsOnlyOnce) {
  console.MoveCursor(23, 1);
  WriteText(console, "above");
  console.MoveCursor(24, 1);
  // The 80th character leaves the cursor pending at column 81, and only the line end scrolls. A
  // second scroll would put "above" on row 21 instead of 22.
  WriteLine(console, std::string(80, '='));
  EXPECT_EQ(console.Row(), 24);
  EXPECT_EQ(console.page().CellAt(22, 1).character, 'a');
  EXPECT_EQ(console.page().CellAt(23, 80).character, '=');
}

TEST_F(ScreenTest, GridShowsTheLastCharactersWrittenAsUtf8) {
  WriteLine(console, "PROVA");
  console.MoveCursor(3, 10);
  WriteText(console, "angolo \xF8 ");  // trailing blank is dropped
  console.MoveCursor(4, 2);
  // The bytes are characters of the DOS code page: 0x8A is è and 0x85 is à. A hex escape takes in
  // every hex digit that follows, so a letter from a to f directly after one would change the
  // byte.
  WriteText(console, "perch\x8A c'\x85");
  console.MoveCursor(3, 10);
  WriteText(console, "A");  // overwrites the first letter
  EXPECT_EQ(GridText(console.page()),
            "PROVA\n"
            "\n"
            "         Angolo °\n"
            " perchè c'à\n" +
                std::string(21, '\n'));
}

TEST_F(ScreenTest, ClearScreenBlanksEverythingButKeepsColoursAndWindow) {
  console.SetColors(8, 7);
  WriteText(console, "text");
  console.DrawLine(-1, 0, 1, 0, 12);
  console.ClearScreen();
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 0);
  EXPECT_EQ(GridText(console.page()), std::string(25, '\n'));
  EXPECT_FALSE(console.page().CellAt(1, 1).written);
  EXPECT_EQ(console.Row(), 1);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(console.Foreground(), 8);
  EXPECT_EQ(console.page().Background(), 7);
  // The window still maps its centre to pixel (320, 174) after the clearing.
  console.DrawLine(0, 0, 0, 0, 12);
  EXPECT_EQ(PixelAt(320, 174), 12);
}

TEST_F(ScreenTest, MoveCursorWithARowOnlyKeepsTheColumn) {
  console.MoveCursor(7, 33);
  console.MoveCursor(12);
  EXPECT_EQ(console.Row(), 12);
  EXPECT_EQ(console.Column(), 33);
}

}  // namespace
}  // namespace morv::test
