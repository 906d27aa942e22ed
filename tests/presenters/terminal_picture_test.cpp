#include "presenters/terminal_picture.h"

#include <gtest/gtest.h>

#include "presenters/terminal_colour.h"

namespace morv {
namespace {

// A page whose cell (row, column) has the given pixels set, as rows of '#' and '.'; each pixel
// is drawn as a line of one pixel.
void Paint(Page& page, int row, int column, const std::array<const char*, 14>& rows,
           Colour colour) {
  for (int y = 0; y < kCellHeight; ++y)
    for (int x = 0; x < kCellWidth; ++x)
      if (rows[y][x] == '#') {
        const long double pixelX = (column - 1) * kCellWidth + x;
        const long double pixelY = (row - 1) * kCellHeight + y;
        page.DrawLine({pixelX, pixelY}, {pixelX, pixelY}, colour);
      }
}

TEST(TerminalPicture, BrailleSetsADotForAnyPixelOfItsPart) {
  Page page;
  // One pixel in the top-left part (rows 0 to 2, columns 0 to 3), one in the bottom-right
  // part (rows 10 to 13, columns 4 to 7), and one in the right part of the second row.
  Paint(page, 3, 5,
        {"........", "...#....", "........", "........", "......#.", "........", "........",
         "........", "........", "........", "........", "........", "........", ".......#"},
        Colour::LightGreen);
  TerminalCell cell = DrawCell(page, page.Palette(), 3, 5, CellGlyphs::Braille);
  // Dots 1, 5 and 8 of the braille cell.
  EXPECT_EQ(cell.glyph, U'\u2891');
  EXPECT_EQ(cell.foreground, page.Colour(10));
  EXPECT_EQ(cell.background, page.Colour(0));
}

TEST(TerminalPicture, TheMostFrequentColourPaintsTheCell) {
  Page page;
  Paint(page, 1, 1,
        {"########", "........", "........", "........", "........", "........", "........",
         "........", "........", "........", "........", "........", "........", "........"},
        Colour::LightRed);
  Paint(page, 1, 1,
        {"........", "........", "........", "........", "........", "........", "........",
         "........", "........", "........", "........", "........", "........", "...#...."},
        Colour::LightBlue);
  TerminalCell cell = DrawCell(page, page.Palette(), 1, 1, CellGlyphs::Braille);
  EXPECT_EQ(cell.glyph, U'\u2849');  // dots 1, 4 and 7
  EXPECT_EQ(cell.foreground, page.Colour(12));
}

TEST(TerminalPicture, PixelsThatLookLikeTheBackgroundStayBlank) {
  Page page;
  page.SetBackground(7);  // light grey, the colour of index 7
  Paint(page, 2, 2,
        {"########", "########", "########", "########", "########", "########", "########",
         "########", "########", "########", "########", "########", "########", "########"},
        Colour::LightGrey);
  TerminalCell cell = DrawCell(page, page.Palette(), 2, 2, CellGlyphs::Braille);
  EXPECT_EQ(cell.glyph, U' ');
  EXPECT_EQ(cell.foreground, cell.background);
}

TEST(TerminalPicture, AWrittenCharacterShowsAsItselfEvenWhenDrawnOver) {
  Page page;
  page.SetBackground(7);
  page.PutGlyph(16, 3, 138, Colour::DarkGrey);  // è
  TerminalCell shown = DrawCell(page, page.Palette(), 16, 3, CellGlyphs::Braille);
  EXPECT_EQ(shown.glyph, U'è');
  EXPECT_EQ(shown.foreground, page.Colour(8));
  EXPECT_EQ(shown.background, page.Colour(0));
  // A line drawn across it later gives way to the character; in the next cell, never
  // written, the same line shows as its pixels.
  const long double lineY = 15 * kCellHeight + 6;
  page.DrawLine({2 * kCellWidth, lineY}, {4 * kCellWidth - 1, lineY}, Colour::Yellow);
  EXPECT_EQ(DrawCell(page, page.Palette(), 16, 3, CellGlyphs::Braille).glyph, U'è');
  EXPECT_EQ(DrawCell(page, page.Palette(), 16, 4, CellGlyphs::Braille).glyph, BrailleOf(0b1100));
}

TEST(TerminalPicture, SextantsCoverTheCellInThreeRows) {
  Page page;
  // Rows 0 to 3 are the top part, 4 to 8 the middle, 9 to 13 the bottom.
  Paint(page, 1, 1,
        {"#.......", "........", "........", "........", "........", "........", "........",
         "........", "........", ".......#", "........", "........", "........", "........"},
        Colour::Yellow);
  EXPECT_EQ(DrawCell(page, page.Palette(), 1, 1, CellGlyphs::Sextant).glyph, SextantOf(0b100001));
}

TEST(TerminalPicture, SextantCodesSkipThePatternsOfOlderBlocks) {
  struct Row {
    unsigned parts;
    char32_t glyph;
  };
  const Row rows[] = {{0, U' '},       {1, U'\U0001FB00'},  {20, U'\U0001FB13'},
                      {21, U'\u258c'}, {22, U'\U0001FB14'}, {41, U'\U0001FB27'},
                      {42, U'\u2590'}, {43, U'\U0001FB28'}, {62, U'\U0001FB3B'},
                      {63, U'\u2588'}};
  for (const Row& row : rows) EXPECT_EQ(SextantOf(row.parts), row.glyph) << row.parts;
}

TEST(TerminalPicture, GlyphChoiceComesFromTheEnvironment) {
  EXPECT_EQ(CellGlyphsOf(nullptr), CellGlyphs::Braille);
  EXPECT_EQ(CellGlyphsOf("sextant"), CellGlyphs::Sextant);
  EXPECT_EQ(CellGlyphsOf("blocks"), CellGlyphs::Braille);
}

TEST(TerminalColour, EgaColoursTakeTheNearestOfThe256) {
  struct Row {
    Rgb colour;
    int index;
  };
  const Row rows[] = {
      {{0, 0, 0}, 16},        {{0, 0, 170}, 19},      {{0, 170, 0}, 34},   {{170, 85, 0}, 130},
      {{170, 170, 170}, 248}, {{85, 85, 85}, 240},    {{85, 85, 255}, 63}, {{255, 85, 85}, 203},
      {{255, 255, 85}, 227},  {{255, 255, 255}, 231},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Closest256(row.colour), row.index)
        << int(row.colour.red) << "," << int(row.colour.green) << "," << int(row.colour.blue);
  }
}

TEST(TerminalColour, DepthAndSequences) {
  EXPECT_EQ(ColourDepthOf("truecolor"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthOf("24bit"), ColourDepth::TrueColour);
  EXPECT_EQ(ColourDepthOf(nullptr), ColourDepth::Palette256);
  EXPECT_EQ(ColourDepthOf(""), ColourDepth::Palette256);
  EXPECT_EQ(ColourSequence({255, 85, 85}, {170, 170, 170}, ColourDepth::TrueColour),
            "\x1b[38;2;255;85;85;48;2;170;170;170m");
  EXPECT_EQ(ColourSequence({255, 85, 85}, {170, 170, 170}, ColourDepth::Palette256),
            "\x1b[38;5;203;48;5;248m");
}

}  // namespace
}  // namespace morv
