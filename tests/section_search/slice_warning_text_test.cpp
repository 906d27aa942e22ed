// One wording for a slice's warning wherever it is printed, with the slices counted from 1
// and an m_alpha just under its limit never shown as the limit.

#include <gtest/gtest.h>

#include "search/slice_warning_text.h"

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

}  // namespace
}  // namespace morv
