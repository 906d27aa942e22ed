/*
 * Holds the glyphs, 14 rows of 8 pixels, mostly to drawing rules instead of a stored picture of
 * each character. The helpers turn the row bytes that GlyphOf returns into questions about ink:
 * where it is, how much there is, and which rows it spans. The tests ask these of groups of
 * character codes, so a glyph may be redrawn as long as it keeps its group's rule. Nothing is
 * shared between the tests, and they can run in any order.
 */
#include "console/font.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace morv {
namespace {

// The helpers index glyph rows from 0 to kRows - 1, so this must match the number of rows a glyph
// has.
constexpr int kRows = 14;
constexpr int kTopRow = 0;
constexpr int kBottomRow = kRows - 1;

// The highest bit is the leftmost pixel, so column 0 is bit 7 and column 7 is bit 0. A row byte of
// 0x10 has its ink in column 3, since 7 - 3 = 4. The column must be from 0 to 7.
bool Ink(std::uint8_t code, int row, int column) {
  return (GlyphOf(code)[row] >> (7 - column)) & 1;
}

int InkCount(std::uint8_t code) {
  int count = 0;
  for (std::uint8_t bits : GlyphOf(code)) count += std::popcount(bits);
  return count;
}

bool RowHasInk(std::uint8_t code, int row) { return GlyphOf(code)[row] != 0; }

// A glyph without ink gives -1, which equals no real row, so a blank letter fails the height
// comparisons.
int TopInkRow(std::uint8_t code) {
  for (int row = 0; row < kRows; ++row) {
    if (RowHasInk(code, row)) return row;
  }
  return -1;
}

int BottomInkRow(std::uint8_t code) {
  for (int row = kBottomRow; row >= 0; --row) {
    if (RowHasInk(code, row)) return row;
  }
  return -1;
}

// The comparison works both ways: the three blanks must have no ink at all, and every other code
// must have some. The counter is an int because a byte would wrap from 255 to 0 and the loop would
// not end.
TEST(Font, EveryCodeButTheBlanksHasInk) {
  for (int code = 0; code <= 255; ++code) {
    const bool blank = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(InkCount(static_cast<std::uint8_t>(code)) == 0, blank) << "code " << code;
  }
}

// Characters written side by side must not touch, so letters, digits and the accented
// letters leave their rightmost column empty.
TEST(Font, LettersAndDigitsLeaveTheRightmostColumnEmpty) {
  std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (int code = 128; code <= 154; ++code) codes += static_cast<char>(code);
  for (int code = 160; code <= 165; ++code) codes += static_cast<char>(code);
  for (char character : codes) {
    // Where char is signed, codes from 128 up are negative in the string: 130 is held as -126. The
    // cast brings back 130 before the glyph is looked up.
    const auto code = static_cast<std::uint8_t>(character);
    for (int row = 0; row < kRows; ++row) {
      EXPECT_FALSE(Ink(code, row, 7)) << "code " << int{code} << " row " << row;
    }
  }
}

// Capitals and digits stand on one baseline with one height, and the lower case shares
// that baseline, so a line of text does not wobble.
TEST(Font, CapitalsDigitsAndLowerCaseShareBaselineAndHeights) {
  // Rows count down from the top of the cell, starting at 0. Capitals thus span rows 3 to 10,
  // eight in all, and the plain lower case rows 6 to 10, five in all.
  constexpr int kCapTop = 3;
  constexpr int kXHeightTop = 6;
  constexpr int kBaseline = 10;
  constexpr int kDescenderBottom = 12;
  struct Group {
    std::string letters;
    int top;
    int bottom;
  };
  // Q stands apart because its tail goes one row below the baseline. The letters f, i, j and t are
  // in no group, so their heights are not held here.
  const Group groups[] = {
      {"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789", kCapTop, kBaseline},
      {"Q", kCapTop, kBaseline + 1},
      {"bdhkl", kCapTop, kBaseline},
      {"acemnorsuvwxz", kXHeightTop, kBaseline},
      {"gpqy", kXHeightTop, kDescenderBottom},
  };
  for (const Group& group : groups) {
    for (char letter : group.letters) {
      const auto code = static_cast<std::uint8_t>(letter);
      EXPECT_EQ(TopInkRow(code), group.top) << "letter " << letter;
      EXPECT_EQ(BottomInkRow(code), group.bottom) << "letter " << letter;
    }
  }
}

// An accented letter is its base letter with a mark added above it (or, for the cedilla,
// below it): the letter's own rows stay as they are and the mark sits where the base is
// blank.
TEST(Font, AccentedLettersAddAMarkToTheirBaseLetter) {
  struct Accented {
    int code;
    char base;
  };
  // The numbers are character codes of the font, each paired with the plain letter it must
  // contain.
  const Accented letters[] = {
      {138, 'e'}, {133, 'a'}, {130, 'e'}, {149, 'o'}, {151, 'u'}, {135, 'c'}, {129, 'u'},
      {131, 'a'}, {132, 'a'}, {134, 'a'}, {136, 'e'}, {137, 'e'}, {147, 'o'}, {148, 'o'},
      {150, 'u'}, {152, 'y'}, {160, 'a'}, {162, 'o'}, {163, 'u'}, {164, 'n'}, {128, 'C'},
      {142, 'A'}, {144, 'E'}, {153, 'O'}, {154, 'U'}, {165, 'N'},
  };
  for (const Accented& letter : letters) {
    const auto code = static_cast<std::uint8_t>(letter.code);
    const auto base = static_cast<std::uint8_t>(letter.base);
    int markPixels = 0;
    for (int row = 0; row < kRows; ++row) {
      // The two masks split the difference: added holds pixels only the accented glyph has,
      // removed those only the base has. A base row of 0x00 against 0x30 gives added 0x30 and
      // removed 0.
      const std::uint8_t added = GlyphOf(code)[row] & ~GlyphOf(base)[row];
      const std::uint8_t removed = GlyphOf(base)[row] & ~GlyphOf(code)[row];
      EXPECT_EQ(removed, 0) << "code " << letter.code << " row " << row;
      // A mark may not even share a row with the base letter, although its pixels would not
      // overlap the letter's.
      if (added != 0) {
        EXPECT_FALSE(RowHasInk(base, row)) << "code " << letter.code << " row " << row;
      }
      markPixels += std::popcount(added);
    }
    // At least two pixels are asked for, so a glyph that merely repeats its base letter, with no
    // pixels added, fails.
    EXPECT_GE(markPixels, 2) << "code " << letter.code;
  }
}

// Box-drawing lines run to the cell edges at fixed places, so that they join across cells:
// a single line at column 3 or row 6, a double line at columns 2 and 4 or rows 5 and 7.
TEST(Font, BoxDrawingLinesMeetTheCellEdgesWhereTheyJoin) {
  enum Line { kNone, kSingle, kDouble };
  struct Box {
    int code;
    Line up, down, left, right;
  };
  // The four values are the arms up, down, left and right, and the table covers codes 179 to 218
  // without a gap. Code 181, for example, is a single vertical line with a double arm to the left.
  const Box boxes[] = {
      {179, kSingle, kSingle, kNone, kNone},     {180, kSingle, kSingle, kSingle, kNone},
      {181, kSingle, kSingle, kDouble, kNone},   {182, kDouble, kDouble, kSingle, kNone},
      {183, kNone, kDouble, kSingle, kNone},     {184, kNone, kSingle, kDouble, kNone},
      {185, kDouble, kDouble, kDouble, kNone},   {186, kDouble, kDouble, kNone, kNone},
      {187, kNone, kDouble, kDouble, kNone},     {188, kDouble, kNone, kDouble, kNone},
      {189, kDouble, kNone, kSingle, kNone},     {190, kSingle, kNone, kDouble, kNone},
      {191, kNone, kSingle, kSingle, kNone},     {192, kSingle, kNone, kNone, kSingle},
      {193, kSingle, kNone, kSingle, kSingle},   {194, kNone, kSingle, kSingle, kSingle},
      {195, kSingle, kSingle, kNone, kSingle},   {196, kNone, kNone, kSingle, kSingle},
      {197, kSingle, kSingle, kSingle, kSingle}, {198, kSingle, kSingle, kNone, kDouble},
      {199, kDouble, kDouble, kNone, kSingle},   {200, kDouble, kNone, kNone, kDouble},
      {201, kNone, kDouble, kNone, kDouble},     {202, kDouble, kNone, kDouble, kDouble},
      {203, kNone, kDouble, kDouble, kDouble},   {204, kDouble, kDouble, kNone, kDouble},
      {205, kNone, kNone, kDouble, kDouble},     {206, kDouble, kDouble, kDouble, kDouble},
      {207, kSingle, kNone, kDouble, kDouble},   {208, kDouble, kNone, kSingle, kSingle},
      {209, kNone, kSingle, kDouble, kDouble},   {210, kNone, kDouble, kSingle, kSingle},
      {211, kDouble, kNone, kNone, kSingle},     {212, kSingle, kNone, kNone, kDouble},
      {213, kNone, kSingle, kNone, kDouble},     {214, kNone, kDouble, kNone, kSingle},
      {215, kDouble, kDouble, kSingle, kSingle}, {216, kSingle, kSingle, kDouble, kDouble},
      {217, kSingle, kNone, kSingle, kNone},     {218, kNone, kSingle, kNone, kSingle},
  };
  // Ink along one edge, as a bit mask over the columns or rows of that edge.
  const auto topOrBottomEdge = [](Line line) {
    // These masks follow the row byte's order, leftmost pixel highest: column 3 is bit 4, and
    // columns 2 and 4 are bits 5 and 3.
    return line == kSingle ? 0b00010000u : line == kDouble ? 0b00101000u : 0u;
  };
  const auto leftOrRightEdge = [](Line line) {
    // Here the bit number is the row itself, as columnEdge packs it, so row 6 is bit 6 and nothing
    // is mirrored as in the row bytes.
    return line == kSingle ? 1u << 6 : line == kDouble ? (1u << 5) | (1u << 7) : 0u;
  };
  const auto columnEdge = [](std::uint8_t code, int column) {
    unsigned rows = 0;
    for (int row = 0; row < kRows; ++row) rows |= (Ink(code, row, column) ? 1u : 0u) << row;
    return rows;
  };
  for (const Box& box : boxes) {
    const auto code = static_cast<std::uint8_t>(box.code);
    // The whole edge is compared, not just the expected pixels, so stray ink fails too, and an arm
    // of kNone demands an empty edge.
    EXPECT_EQ(GlyphOf(code)[kTopRow], topOrBottomEdge(box.up)) << "code " << box.code;
    EXPECT_EQ(GlyphOf(code)[kBottomRow], topOrBottomEdge(box.down)) << "code " << box.code;
    EXPECT_EQ(columnEdge(code, 0), leftOrRightEdge(box.left)) << "code " << box.code;
    EXPECT_EQ(columnEdge(code, 7), leftOrRightEdge(box.right)) << "code " << box.code;
  }
}

TEST(Font, BlocksFillTheirPartOfTheCellAndShadesGrowDarker) {
  for (int row = 0; row < kRows; ++row) {
    // Half of 14 rows is 7, so rows 0 to 6 are the upper half and rows 7 to 13 the lower.
    const bool upper = row < kRows / 2;
    EXPECT_EQ(GlyphOf(219)[row], 0xFF) << "row " << row;
    EXPECT_EQ(GlyphOf(220)[row], upper ? 0x00 : 0xFF) << "row " << row;
    EXPECT_EQ(GlyphOf(221)[row], 0xF0) << "row " << row;
    EXPECT_EQ(GlyphOf(222)[row], 0x0F) << "row " << row;
    EXPECT_EQ(GlyphOf(223)[row], upper ? 0xFF : 0x00) << "row " << row;
  }
  // A cell has 8 * 14 = 112 pixels. The light shade may have 28 give or take 7, the middle one
  // exactly 56, and the dark one 84 give or take 7; these ranges do not meet, which proves the
  // shades' order.
  const int cell = 8 * kRows;
  EXPECT_NEAR(InkCount(176), cell / 4, cell / 16);
  EXPECT_EQ(InkCount(177), cell / 2);
  EXPECT_NEAR(InkCount(178), cell * 3 / 4, cell / 16);
}

}  // namespace
}  // namespace morv
