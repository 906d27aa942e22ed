#include <gtest/gtest.h>

#include <cmath>

#include "critical/published_cases.h"
#include "probability/analysis.h"
#include "probability/cohesive_slope.h"

namespace morv::probability {
namespace {

using test::Variable;

Distribution Normal(double mean, double sd) {
  return {DistributionKind::Normal, mean, sd, {}, {}, 0};
}

// ACADS problem 1(a) with its soil's c', phi' and gamma random.
ProbabilityCase AcadsSearchCase(int sampleGrid) {
  ProbabilityCase found;
  found.model = morv::test::Acads1a();
  found.mode = Mode::Search;
  found.search.sampleGrid = sampleGrid;
  found.variables = {Variable("soil.terreno.c", TargetKind::Cohesion, Normal(3, 1), 0),
                     Variable("soil.terreno.phi", TargetKind::Phi, Normal(19.6, 2), 0),
                     Variable("soil.terreno.gamma", TargetKind::Gamma, Normal(20, 1), 0)};
  found.samples = 10;
  return found;
}

// Each sample's search runs on a coarser grid than the deterministic one, over the same region,
// and refines its best circles: on a table of samples far apart it finds the minimum of the
// full search of a grid of 40 x 40 x 40 to its third decimal.
TEST(SearchMode, FindsTheMinimumOfTheFullSearchOnEverySample) {
  const Analysis coarse(AcadsSearchCase(12), 8);
  const Analysis full(AcadsSearchCase(40), 8);
  const std::vector<std::vector<double>> table = {{3, 19.6, 20}, {1, 16, 22}, {6, 24, 18},
                                                  {0.5, 22, 20}, {5, 15, 21}, {8, 19, 20}};
  for (const std::vector<double>& values : table) {
    const SampleResult quick = coarse.Evaluate(values);
    const SampleResult thorough = full.Evaluate(values);
    ASSERT_EQ(quick.ending, SampleEnding::Found);
    ASSERT_EQ(thorough.ending, SampleEnding::Found);
    EXPECT_NEAR(quick.k, thorough.k, 0.002) << values[0] << " " << values[1] << " " << values[2];
  }
}

// In the search mode the deterministic critical circle comes from the search of the case's own
// values, and a sample at those values finds it again.
TEST(SearchMode, FindsTheDeterministicCircleAtTheCasesValues) {
  const Analysis analysis(AcadsSearchCase(12), 8);
  const SampleResult result = analysis.Evaluate({3, 19.6, 20});
  ASSERT_EQ(result.ending, SampleEnding::Found);
  EXPECT_NEAR(result.k, analysis.Deterministic().k, 0.002);
  // The published critical k of the case is 0.987 to 0.993 by Bishop.
  EXPECT_NEAR(analysis.Deterministic().k, 0.985, 0.005);
}

}  // namespace
}  // namespace morv::probability
