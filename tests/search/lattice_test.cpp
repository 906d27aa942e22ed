// The centimetre lattice: the texts a user types and the values the dialogue reads from them.

#include "slope_search/lattice.h"

#include <gtest/gtest.h>

#include "results/critical_answers.h"
#include "text/entry_parsing.h"

namespace morv {
namespace {

TEST(LatticeTest, CentimetresAreWrittenAsAUserTypesThem) {
  const struct {
    int centimetres;
    const char* text;
  } cases[] = {{237, "2.37"}, {230, "2.3"},  {200, "2"},     {5, "0.05"},
               {0, "0"},      {-5, "-0.05"}, {-250, "-2.5"}, {10000, "100"}};
  for (const auto& row : cases) {
    EXPECT_EQ(CentimetreText(row.centimetres), row.text) << row.centimetres;
    EXPECT_EQ(CentimetreValue(row.centimetres), ParseNumber(row.text).value) << row.text;
  }
}

TEST(LatticeTest, AxisCoversTheCentimetresInsideItsRange) {
  const struct {
    float low, high;
    int first, last;
  } cases[] = {
      {0, 20, 0, 2000}, {0.005f, 0.02f, 1, 2}, {-1, 1, -100, 100}, {2.37f, 2.37f, 237, 237}};
  for (const auto& row : cases) {
    const LatticeAxis axis = LatticeAxis::Covering(row.low, row.high);
    ASSERT_FALSE(axis.empty()) << row.low;
    EXPECT_EQ(axis.first(), row.first) << row.low;
    EXPECT_EQ(axis.last(), row.last) << row.high;
    EXPECT_EQ(axis.ValueAt(row.first), CentimetreValue(row.first));
  }
  EXPECT_TRUE(LatticeAxis::Covering(0.001f, 0.009f).empty());
  EXPECT_TRUE(LatticeAxis::Covering(3, 2).empty());
}

TEST(LatticeTest, TextAnswersAreQuotedWhereTheDialogueWouldCutThem) {
  EXPECT_EQ(TextAnswer("Pendio di prova"), "Pendio di prova");
  EXPECT_EQ(TextAnswer("Pendio, via Roma"), "\"Pendio, via Roma\"");
  EXPECT_EQ(TextAnswer(" rientrato"), "\" rientrato\"");
  EXPECT_EQ(TextAnswer(""), "");
}

}  // namespace
}  // namespace morv
