#include "probability/analysis.h"

#include <gtest/gtest.h>

#include <cmath>

#include "probability/cohesive_slope.h"
#include "probability/statistics.h"

namespace morv::probability {
namespace {

using test::CohesiveCase;

const Distribution kNormalCu{DistributionKind::Normal, 40, 8, {}, {}, 0};
const Distribution kLognormalCu{DistributionKind::Lognormal, 40, 12, {}, {}, 0};

TEST(Analysis, KIsLinearInCuOnTheFixedCircleOfAnUndrainedSlope) {
  const Analysis analysis(CohesiveCase(kNormalCu, Sampling::MonteCarlo, 10), 1);
  const double k0 = analysis.Deterministic().k;
  EXPECT_GT(k0, 1.0);
  EXPECT_LT(k0, 2.0);
  for (double cu : {10.0, 40.0, 80.0}) {
    const SampleResult result = analysis.Evaluate({cu});
    ASSERT_EQ(result.ending, SampleEnding::Found) << cu;
    EXPECT_NEAR(result.k, k0 * cu / 40, 1e-12 * k0) << cu;
  }
}

// With cu normal, k = k0 cu / mu is normal with mean k0 and sd k0 sigma / mu, so that
// beta = (k0 - 1) / (k0 V) and Pf = Phi(-beta); with cu lognormal, ln k is normal and the
// lognormal index is exact. The estimates must lie within four of their standard errors.
TEST(Analysis, MatchesTheClosedFormOfANormalAndALognormalCu) {
  struct Row {
    Distribution cu;
    Sampling sampling;
  };
  const Row rows[] = {{kNormalCu, Sampling::MonteCarlo},
                      {kNormalCu, Sampling::LatinHypercube},
                      {kLognormalCu, Sampling::MonteCarlo},
                      {kLognormalCu, Sampling::LatinHypercube}};
  const std::uint64_t n = 20000;
  for (const Row& row : rows) {
    const Analysis analysis(CohesiveCase(row.cu, row.sampling, n, 3), 4);
    const ProbabilityStatistics statistics = Summarise(analysis.Run(0, n, 4), {});
    const double k0 = analysis.Deterministic().k;
    const double V = row.cu.sd / row.cu.mean;
    const double sd = k0 * V;
    const bool lognormal = row.cu.kind == DistributionKind::Lognormal;
    const double beta = lognormal ? *BetaLognormal(k0, sd) : (k0 - 1) / sd;
    const double pf = NormalCdf(-beta);
    const std::string what =
        std::string(DistributionKey(row.cu.kind)) + " " + std::string(SamplingKey(row.sampling));
    ASSERT_EQ(statistics.withK, n) << what;
    EXPECT_NEAR(statistics.kMean, k0, 4 * sd / std::sqrt(n)) << what;
    EXPECT_NEAR(statistics.kSd, sd, 4 * sd * (lognormal ? 2 : 1) / std::sqrt(2.0 * n)) << what;
    EXPECT_NEAR(statistics.pf, pf, 4 * std::sqrt(pf * (1 - pf) / n)) << what;
    EXPECT_NEAR(statistics.pfError, std::sqrt(pf * (1 - pf) / n), 0.1 * statistics.pfError) << what;
    const std::optional<double> sampled =
        lognormal ? statistics.betaLognormal : statistics.betaNormal;
    ASSERT_TRUE(sampled) << what;
    EXPECT_NEAR(*sampled, beta, 0.05) << what;
  }
}

// The error of the mean of a linear function of the variables falls much faster with a Latin
// hypercube: over many seeds its error at half the samples is still below Monte Carlo's.
TEST(Analysis, LatinHypercubeReachesMonteCarlosErrorAtHalfTheSamples) {
  const std::uint64_t n = 400;
  double monteCarlo = 0, latin = 0;
  const int seeds = 20;
  double k0 = 0;
  for (int seed = 1; seed <= seeds; ++seed) {
    const Analysis mc(CohesiveCase(kNormalCu, Sampling::MonteCarlo, n, seed), 4);
    const Analysis lhs(CohesiveCase(kNormalCu, Sampling::LatinHypercube, n / 2, seed), 4);
    k0 = mc.Deterministic().k;
    const double mcError = Summarise(mc.Run(0, n, 4), {}).kMean - k0;
    const double lhsError = Summarise(lhs.Run(0, n / 2, 4), {}).kMean - k0;
    monteCarlo += mcError * mcError / seeds;
    latin += lhsError * lhsError / seeds;
  }
  // Monte Carlo's root mean square error is near its standard error k0 V / sqrt(n).
  EXPECT_NEAR(std::sqrt(monteCarlo), k0 * 0.2 / std::sqrt(n), 0.5 * k0 * 0.2 / std::sqrt(n));
  EXPECT_LT(std::sqrt(latin), std::sqrt(monteCarlo));
}

TEST(Analysis, GivesTheSameSamplesWithOneThreadAndWithMany) {
  const Analysis analysis(CohesiveCase(kLognormalCu, Sampling::LatinHypercube, 500), 1);
  const std::vector<SampleResult> one = analysis.Run(0, 500, 1);
  const std::vector<SampleResult> many = analysis.Run(0, 500, 8);
  for (std::size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i].k, many[i].k) << i;
}

// Blocks of the samples, run apart and put together, are the run of them all.
TEST(Analysis, GivesTheSameFiguresFromFourBlocksAsFromOneRun) {
  const Analysis analysis(CohesiveCase(kNormalCu, Sampling::LatinHypercube, 1000), 1);
  std::vector<SampleResult> joined;
  for (std::uint64_t block = 0; block < 4; ++block) {
    const std::vector<SampleResult> part = analysis.Run(block * 250, 250, 3);
    joined.insert(joined.end(), part.begin(), part.end());
  }
  const ProbabilityStatistics whole = Summarise(analysis.Run(0, 1000, 5), {1.3});
  const ProbabilityStatistics blocks = Summarise(joined, {1.3});
  EXPECT_EQ(whole.kMean, blocks.kMean);
  EXPECT_EQ(whole.kSd, blocks.kSd);
  EXPECT_EQ(whole.pf, blocks.pf);
  EXPECT_EQ(whole.below[0].p, blocks.below[0].p);
}

}  // namespace
}  // namespace morv::probability
