// Which circles the search may rank: only those the dialogue takes without complaint and
// whose k means something.

#include "slope_search/circle_evaluation.h"

#include <gtest/gtest.h>

#include <string>

#include "case/slope_case.h"

namespace morv {
namespace {

struct VerdictCase {
  const char* what;
  const char* slope;
  float b1, b2, R;
  CircleVerdict verdict;
};

TEST(CircleEvaluationTest, VerdictsOfTheCirclesTheDialogueWouldNotRank) {
  const char* const dry = "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";
  // The lightest soil the case file takes, under water up to 1 cm below the ground: the pore
  // pressure outweighs the soil in every slice.
  const char* const drowned =
      "C = 0.07\nL = 10\nH = 5\nYt = 1000\nf = 30\nc = 0\n[search]\nh = 0.01\n";
  // A seismic coefficient that pulls the slope back harder than its weight pushes it down.
  const char* const pulledBack = "C = -5\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";
  const VerdictCase cases[] = {
      {"the critical circle of the example", dry, 1, 1, 8.36f, CircleVerdict::Admissible},
      {"R and P on one vertical", dry, -5, -5, 8, CircleVerdict::NoChord},
      {"a radius not above the half chord", dry, 1, 1, 5, CircleVerdict::RadiusTooSmall},
      // A radius so large that the arc is nearly the chord, which passes above the toe.
      {"an arc above the ground", dry, 0, 5, 900, CircleVerdict::AboveGround},
      {"driving forces below 0", pulledBack, 1, 1, 8.36f, CircleVerdict::NoDrivingForce},
      {"resisting forces below 0", drowned, 1, 1, 8.36f, CircleVerdict::NoResistingForce},
  };
  for (const VerdictCase& row : cases) {
    const SearchSlope slope = ReadCaseText(row.slope, "caso.toml").Slope();
    const CircleOutcome outcome =
        EvaluateCircle(slope, MeasureCircleEnds(slope, row.b1, row.b2), row.R);
    EXPECT_EQ(outcome.verdict, row.verdict) << row.what;
  }
}

TEST(CircleEvaluationTest, SlicesResistingNegativelyAreNamedByTheirNumbers) {
  SliceTable slices;
  slices.n = 5;
  slices.Fr = {0, 10, -1, 3, -0.5f, 0, 7, -9};  // slots 6 and 7 lie beyond n
  EXPECT_EQ(SlicesResistingNegatively(slices), (std::vector<int>{2, 4}));
  slices.Fr = {0, 10, 0, 3, 1, 2, 7, -9};
  EXPECT_TRUE(SlicesResistingNegatively(slices).empty());
}

}  // namespace
}  // namespace morv
