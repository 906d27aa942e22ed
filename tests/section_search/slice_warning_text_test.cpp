// One wording for a slice's warning wherever it is printed, with the slices counted from 1
// and an m_alpha just under its limit never shown as the limit; and the few words of a table's
// column, which count the slices and faces of each kind and name the first.

#include <gtest/gtest.h>

#include "results/slice_warning_text.h"

namespace morv {
namespace {

using section::SliceWarning;
using section::WarningKind;

TEST(SliceWarningText, SaysWhatAndWhereInTheSameWordsForEveryKind) {
  const struct {
    SliceWarning warning;
    const char* expected;
  } cases[] = {
      {{2, WarningKind::LowMAlpha, 0.19996, 0}, "m_alpha = 0.199 < 0.2 nella striscia 3"},
      {{0, WarningKind::NegativeNormal, -12.34, 0},
       "forza normale efficace N' negativa (-12.3) nella striscia 1"},
      {{4, WarningKind::FaceShear, 85.26, 60.0},
       "taglio fra le strisce X = 85.3 oltre la resistenza 60.0 sulla faccia fra le strisce 5 e 6"},
      {{6, WarningKind::Tension, -3.04, 0},
       "forza normale fra le strisce E = -3.0 di trazione sulla faccia fra le strisce 7 e 8"},
  };
  for (const auto& test : cases) EXPECT_EQ(SliceWarningText(test.warning), test.expected);
}

TEST(SliceWarningText, TheSummaryCountsEachKindAndNamesTheFirstAfterTheEnding) {
  section::MethodResult result;
  EXPECT_EQ(SliceWarningSummary(result), "");
  result.warnings = {{3, WarningKind::Tension, -1, 0},
                     {9, WarningKind::NegativeNormal, -2, 0},
                     {5, WarningKind::Tension, -1, 0},
                     {7, WarningKind::Tension, -1, 0}};
  EXPECT_EQ(
      SliceWarningSummary(result),
      "N' < 0 nella striscia 10; E < 0 (trazione) su 3 facce (la prima fra le strisce 4 e 5)");
  result.ending = section::Ending::Capped;
  result.warnings = {{0, WarningKind::LowMAlpha, 0.1, 0}, {1, WarningKind::LowMAlpha, 0.1, 0}};
  EXPECT_EQ(SliceWarningSummary(result), std::string(EndingText(section::Ending::Capped)) +
                                             "; m_alpha < 0.2 in 2 strisce (la prima: 1)");
}

}  // namespace
}  // namespace morv
