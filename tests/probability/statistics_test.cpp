#include "probability/statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "probability/cohesive_slope.h"

namespace morv::probability {
namespace {

using test::CohesiveCase;

TEST(Statistics, GiveTheReliabilityIndicesInClosedForm) {
  EXPECT_DOUBLE_EQ(*BetaNormal(1.5, 0.25), 2.0);
  // V = 0.2: ln(1.5 / sqrt(1.04)) / sqrt(ln 1.04).
  EXPECT_NEAR(*BetaLognormal(1.5, 0.3), std::log(1.5 / std::sqrt(1.04)) / std::sqrt(std::log(1.04)),
              1e-14);
  EXPECT_FALSE(BetaNormal(1.5, 0));
  EXPECT_FALSE(BetaLognormal(-0.5, 0.1));
}

// On the undrained slope k = k0 (cu / 40)(18 / gamma), so the Taylor series' central
// differences are, by hand, a = k0 sigma_cu / 40 for cu (exact, k being linear in it) and
// b = k0 18 (1/19.5 - 1/16.5) / 3 * 1.5 for gamma, and sd^2 = a^2 + b^2 + 2 rho a b.
TEST(Statistics, GiveTheTaylorSeriesEstimateOfAHandComputation) {
  ProbabilityCase found =
      CohesiveCase({DistributionKind::Normal, 40, 8, {}, {}, 0}, Sampling::MonteCarlo, 10);
  found.variables.push_back(test::Variable("soil.argilla.gamma", TargetKind::Gamma,
                                           {DistributionKind::Normal, 18, 1.5, {}, {}, 0}));
  found.correlations = {{0, 1, 0.3}};
  const Analysis analysis(found, 1);
  const double k0 = analysis.Deterministic().k;
  const double a = k0 * 8 / 40;
  const double b = k0 * 18 * (1 / 19.5 - 1 / 16.5) / 3 * 1.5;
  const double sd = std::sqrt(a * a + b * b + 2 * 0.3 * a * b);
  const FosmEstimate fosm = TaylorSeries(analysis);
  ASSERT_TRUE(fosm.k);
  ASSERT_TRUE(fosm.sd);
  EXPECT_NEAR(*fosm.k, k0, 1e-12);
  EXPECT_NEAR(*fosm.sd, sd, 1e-9 * sd);
  EXPECT_NEAR(*fosm.betaNormal, (k0 - 1) / sd, 1e-9);
  ASSERT_EQ(fosm.terms.size(), 2u);
  EXPECT_EQ(fosm.terms[1].low, 16.5);
  EXPECT_EQ(fosm.terms[1].high, 19.5);
  EXPECT_NEAR(*fosm.terms[1].kHigh, k0 * 18 / 19.5, 1e-12);
  EXPECT_NEAR(fosm.terms[0].share, a * a / (a * a + b * b), 1e-9);
}

// The 10th and 90th percentiles of each variable, the others at their means, the widest swing
// first.
TEST(Statistics, SortTheSensitivitiesByTheirSwing) {
  ProbabilityCase found =
      CohesiveCase({DistributionKind::Normal, 40, 2, {}, {}, 0}, Sampling::MonteCarlo, 10);
  found.variables.push_back(test::Variable("soil.argilla.gamma", TargetKind::Gamma,
                                           {DistributionKind::Uniform, 0, 0, 14.0, 22.0, 0}));
  const Analysis analysis(found, 1);
  const double k0 = analysis.Deterministic().k;
  const std::vector<Sensitivity> sensitivities = Sensitivities(analysis);
  ASSERT_EQ(sensitivities.size(), 2u);
  EXPECT_EQ(sensitivities[0].variable, 1);
  EXPECT_NEAR(sensitivities[0].low, 14.8, 1e-12);
  EXPECT_NEAR(*sensitivities[0].kLow, k0 * 18 / 14.8, 1e-12);
  EXPECT_NEAR(*sensitivities[1].kHigh, k0 * (40 + 2 * 1.2815515655446008) / 40, 1e-12);
}

// A sampled phi beyond 0 to 60 degrees is no soil: such samples are counted apart, and the
// figures are over the samples that found a k.
TEST(Statistics, CountTheSamplesWithoutKApart) {
  ProbabilityCase found;
  found.model = test::ExampleSection();
  found.surfaces = {test::ExampleCircle()};
  found.variables = {test::Variable("soil.limo.phi", TargetKind::Phi,
                                    {DistributionKind::Normal, 28, 20, {}, {}, 0})};
  found.samples = 400;
  const Analysis analysis(found, 4);
  const std::vector<SampleResult> results = analysis.Run(0, 400, 4);
  const ProbabilityStatistics statistics = Summarise(results, {});
  std::uint64_t invalid = 0, outside = 0;
  for (const SampleResult& result : results) {
    if (result.ending == SampleEnding::Invalid) ++invalid;
    std::vector<double> values;
    const SampleResult again = analysis.EvaluateSample(&result - results.data(), values);
    if (values[0] < 0 || values[0] > 60) ++outside;
    EXPECT_EQ(again.ending, result.ending);
  }
  EXPECT_GT(invalid, 0u);
  EXPECT_EQ(invalid, outside);
  std::uint64_t counted = 0;
  for (const EndingCount& ending : statistics.endings) {
    counted += ending.count;
    if (ending.key == "invalid-sample") {
      EXPECT_EQ(ending.count, invalid);
    }
  }
  EXPECT_EQ(counted, 400u);
}

TEST(Statistics, ShowTheEstimatesSettling) {
  const Analysis analysis(
      CohesiveCase({DistributionKind::Normal, 40, 8, {}, {}, 0}, Sampling::MonteCarlo, 1000), 4);
  const ProbabilityStatistics statistics = Summarise(analysis.Run(0, 1000, 4), {});
  std::vector<std::uint64_t> counts;
  for (const ConvergencePoint& point : statistics.convergence) counts.push_back(point.samples);
  EXPECT_EQ(counts, (std::vector<std::uint64_t>{10, 20, 50, 100, 200, 500, 1000}));
  EXPECT_EQ(statistics.convergence.back().pf, statistics.pf);
  EXPECT_EQ(*statistics.convergence.back().betaNormal, *statistics.betaNormal);
}

}  // namespace
}  // namespace morv::probability
