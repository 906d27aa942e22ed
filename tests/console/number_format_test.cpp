// The plain number format and pictures, as text, from single-precision values.

#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <initializer_list>
#include <string>
#include <vector>

namespace morv {
namespace {

struct PlainCase {
  float value;
  std::string text;
};

TEST(PlainFormat, WritesSignDigitsAndTrailingBlank) {
  const std::vector<PlainCase> cases = {
      {0.0f, " 0 "},
      {-0.0f, " 0 "},
      {5.0f, " 5 "},
      {-2.5f, "-2.5 "},
      {0.5f, " .5 "},
      {0.05f, " .05 "},
      {0.1f, " .1 "},
      {100.0f, " 100 "},
      {123.456f, " 123.456 "},
      {1234567.0f, " 1234567 "},
      {-1234567.0f, "-1234567 "},
      {12345678.0f, " 1.234568E+07 "},
      {10000000.0f, " 1E+07 "},
      {100000000.0f, " 1E+08 "},
      // Seven places after the point still fit the fixed form, an eighth does not.
      {0.0000001f, " .0000001 "},
      {0.00000001f, " 1E-08 "},
      // Rounded to 1.5E-07: D is 15 and m is -8, too far for the fixed form.
      {0.00000015f, " 1.5E-07 "},
      {0.000001f, " .000001 "},
      {1e-10f, " 1E-10 "},
      {FLT_MAX, " 3.402823E+38 "},
      {-FLT_TRUE_MIN, "-1.401298E-45 "},
  };
  for (const PlainCase& row : cases) {
    EXPECT_EQ(FormatPlain(row.value), row.text) << "value " << row.value;
  }
}

// The digits come from the float's exact binary value, rounded once to seven digits with a
// final 5 or more going up, never from a shorter decimal form of it.
TEST(PlainFormat, RoundsTheExactBinaryValueHalfUp) {
  const std::vector<PlainCase> cases = {
      // The float nearest one thirtieth is 0.033333335..., eight digits before the 5.
      {1.0f / 30.0f, " 3.333334E-02 "},
      // Exact ties: an even digit before the 5 still goes up.
      {12345665.0f, " 1.234567E+07 "},
      {1234567.5f, " 1234568 "},
      {-1234566.5f, "-1234567 "},
      // 0.01 is stored as 0.0099999997...: the carry runs through every digit.
      {0.01f, " .01 "},
      {1e11f, " 1E+11 "},
      // 2.675 is stored as 2.67499995..., 0.3 as 0.300000011...
      {2.675f, " 2.675 "},
      {0.3f, " .3 "},
      {1.0f / 3.0f, " .3333333 "},
      {2.0f / 3.0f, " .6666667 "},
  };
  for (const PlainCase& row : cases) {
    EXPECT_EQ(FormatPlain(row.value), row.text) << "value " << row.value;
  }
}

struct PictureCase {
  std::string picture;
  std::vector<float> values;
  std::string text;
};

std::string Picture(const PictureCase& row) {
  switch (row.values.size()) {
    case 0:
      return FormatPicture(row.picture, {});
    case 1:
      return FormatPicture(row.picture, {row.values[0]});
    case 2:
      return FormatPicture(row.picture, {row.values[0], row.values[1]});
    default:
      return FormatPicture(row.picture, {row.values[0], row.values[1], row.values[2]});
  }
}

void ExpectPictures(const std::vector<PictureCase>& cases) {
  for (const PictureCase& row : cases) {
    std::string values;
    for (float value : row.values) values += std::to_string(value) + " ";
    EXPECT_EQ(Picture(row), row.text) << "picture \"" << row.picture << "\" values " << values;
  }
}

TEST(PictureFormat, AlignsDigitsInTheirPositions) {
  ExpectPictures({
      {" ###.##", {3.14159f}, "   3.14"},
      {"###.##", {-12.5f}, "-12.50"},
      {"###", {2.5f}, "  3"},
      {"###", {-2.5f}, " -3"},
      {"###", {0.0f}, "  0"},
      {"#", {0.3f}, "0"},
      {"##.", {12.5f}, "13."},
      {"####.#", {1000.0f}, "1000.0"},
  });
}

TEST(PictureFormat, WritesAZeroBeforeThePointOnlyWhenAPositionIsFree) {
  ExpectPictures({
      {"##.##", {0.5f}, " 0.50"},
      {".##", {0.5f}, ".50"},
      {"#.##", {-0.5f}, "-.50"},
      {"##.##", {-0.5f}, "-0.50"},
      {"##.##", {0.0f}, " 0.00"},
      {"#.##", {0.996f}, "1.00"},
  });
}

// Halves go away from zero, judged on the float's exact value: 0.125 is a true half, while
// 2.675 and 0.45 are stored just below theirs and 0.15 just above.
TEST(PictureFormat, RoundsHalvesAwayFromZeroOnTheExactValue) {
  ExpectPictures({
      {"#.##", {0.125f}, "0.13"},
      {"#.##", {-0.125f}, "-.13"},
      {"##.##", {-0.125f}, "-0.13"},
      {"#.##", {2.675f}, "2.67"},
      {"#.#", {0.25f}, "0.3"},
      {"#.#", {0.35f}, "0.3"},     // 0.3499999940...
      {"#.#", {0.45f}, "0.4"},     // 0.4499999880...
      {"#.#", {0.15f}, "0.2"},     // 0.1500000059...
      {"#.##", {1.005f}, "1.00"},  // 1.0049999952...
      {"##", {-0.5f}, "-1"},
  });
}

TEST(PictureFormat, MarksAFieldTooNarrowWithAPercentSign) {
  ExpectPictures({
      // Just under one thousand rounds to one thousand, one position too many.
      {"###.##", {999.996f}, "%1000.00"},
      {"##", {123.0f}, "%123"},
      {"##", {-1234.0f}, "%-1234"},
      {"##", {123456.0f}, "%123456"},
      {".##", {5.5f}, "%5.50"},
      // Five positions or more too many: the value in exponent form.
      {"##", {1234567.0f}, "%1.234567E+06"},
      {"#.#", {-123456.0f}, "%-1.23456E+05"},
      // The text after a wide field moves to the right.
      {"x=## y", {1234.0f}, "x=%1234 y"},
  });
}

TEST(PictureFormat, CopiesLiteralTextAroundTheFields) {
  ExpectPictures({
      {"A=##.# B=### end", {1.25f, 2.5f}, "A= 1.3 B=  3 end"},
      // After the last value the picture goes on to the next field only.
      {"A=##.# B=### end", {1.25f}, "A= 1.3 B="},
      {"A=##.# B=### end", {}, "A="},
      {"x.## y", {0.5f}, "x.50 y"},
      {"a. b.#", {0.25f}, "a. b.3"},
      {"senza campi", {1.0f}, "senza campi"},
      // More values than fields: the picture starts again.
      {"#,", {1.0f, 2.0f, 3.0f}, "1,2,3,"},
      {"(#) ", {1.0f, 2.0f}, "(1) (2) "},
  });
}

}  // namespace
}  // namespace morv
