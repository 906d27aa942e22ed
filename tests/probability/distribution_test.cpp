#include "probability/distribution.h"

#include <gtest/gtest.h>

#include <cmath>

namespace morv::probability {
namespace {

// Quantiles of the standard normal distribution to 16 digits, as Wichura's algorithm AS 241 gives
// them.
TEST(NormalQuantile, MatchesTheTabulatedQuantiles) {
  struct Row {
    double p, z;
  };
  const Row rows[] = {
      {0.5, 0.0},
      {0.975, 1.9599639845400536},
      {0.9, 1.2815515655446008},
      {0.01, -2.3263478740408408},
      {1e-10, -6.361340902404056},
      {1e-300, -37.0470962993612},
  };
  for (const Row& row : rows) {
    EXPECT_NEAR(NormalQuantile(row.p), row.z, 1e-13 * (1 + std::abs(row.z))) << row.p;
    if (row.p > 1e-300) {
      EXPECT_NEAR(NormalCdf(row.z), row.p, 1e-15 * row.p + 1e-17) << row.p;
    }
  }
}

TEST(NormalQuantile, InvertsTheCumulativeProbabilityOverTheWholeRange) {
  for (double p = 1e-6; p < 1; p += 0.0137)
    EXPECT_NEAR(NormalCdf(NormalQuantile(p)), p, 2e-16 + 1e-14 * p) << p;
}

TEST(Distribution, QuantilesInClosedForm) {
  struct Row {
    const char* what;
    Distribution distribution;
    double p, expected;
  };
  const double z75 = 0.6744897501960817;
  const double sigma = std::sqrt(std::log(1 + 0.3 * 0.3));
  const Row rows[] = {
      {"normal", {DistributionKind::Normal, 40, 8, {}, {}, 0}, 0.975, 40 + 8 * 1.959963984540054},
      {"normal with sd 0", {DistributionKind::Normal, 40, 0, {}, {}, 0}, 0.01, 40},
      // The median of a lognormal is mean / sqrt(1 + V^2).
      {"lognormal median",
       {DistributionKind::Lognormal, 10, 3, {}, {}, 0},
       0.5,
       10 / std::sqrt(1.09)},
      {"lognormal 97.5%",
       {DistributionKind::Lognormal, 10, 3, {}, {}, 0},
       0.975,
       10 / std::sqrt(1.09) * std::exp(sigma * 1.959963984540054)},
      // Truncated at its mean, a normal's median is the parent's 75th percentile.
      {"normal from its mean", {DistributionKind::Normal, 40, 8, 40.0, {}, 0}, 0.5, 40 + 8 * z75},
      {"normal cut symmetrically", {DistributionKind::Normal, 40, 8, 30.0, 50.0, 0}, 0.5, 40},
      {"normal below its mean", {DistributionKind::Normal, 40, 8, {}, 40.0, 0}, 0.5, 40 - 8 * z75},
      {"uniform", {DistributionKind::Uniform, 0, 0, 20.0, 30.0, 0}, 0.25, 22.5},
      // Below the mode p = (x - a)^2 / ((b - a)(c - a)); above it 1 - p = (b - x)^2 / ((b - a)(b -
      // c)).
      {"triangular below its mode", {DistributionKind::Triangular, 0, 0, 0.0, 10.0, 4}, 0.1, 2},
      {"triangular above its mode",
       {DistributionKind::Triangular, 0, 0, 0.0, 10.0, 4},
       0.85,
       10 - 3},
  };
  for (const Row& row : rows) {
    EXPECT_TRUE(DistributionFault(row.distribution).empty()) << row.what;
    EXPECT_NEAR(row.distribution.Quantile(row.p), row.expected, 1e-12 * std::abs(row.expected))
        << row.what;
  }
}

TEST(Distribution, TruncatedValuesStayWithinTheirBounds) {
  const Distribution cut{DistributionKind::Lognormal, 10, 5, 8.0, 12.0, 0};
  for (double p : {1e-15, 0.3, 1 - 1e-16}) {
    EXPECT_GE(cut.Quantile(p), 8.0) << p;
    EXPECT_LE(cut.Quantile(p), 12.0) << p;
  }
}

TEST(Distribution, MeanAndSdInClosedForm) {
  const Distribution uniform{DistributionKind::Uniform, 0, 0, 2.0, 8.0, 0};
  EXPECT_DOUBLE_EQ(uniform.Mean(), 5);
  EXPECT_DOUBLE_EQ(uniform.Sd(), 6 / std::sqrt(12.0));
  // a = 0, c = 4, b = 10: the variance is (0 + 100 + 16 - 0 - 0 - 40) / 18.
  const Distribution triangle{DistributionKind::Triangular, 0, 0, 0.0, 10.0, 4};
  EXPECT_DOUBLE_EQ(triangle.Mean(), 14.0 / 3);
  EXPECT_DOUBLE_EQ(triangle.Sd(), std::sqrt(76.0 / 18));
  // A truncated normal is stated by its parent.
  const Distribution cut{DistributionKind::Normal, 40, 8, 30.0, {}, 0};
  EXPECT_EQ(cut.Mean(), 40);
  EXPECT_EQ(cut.Sd(), 8);
}

TEST(Distribution, RefusesWhatCannotBeSampled) {
  const Distribution rows[] = {
      {DistributionKind::Normal, 40, -1, {}, {}, 0},
      {DistributionKind::Lognormal, 0, 1, {}, {}, 0},
      {DistributionKind::Normal, 40, 8, 50.0, 30.0, 0},
      {DistributionKind::Normal, 40, 8, 200.0, 210.0, 0},  // no probability left
      {DistributionKind::Normal, 40, 0, 50.0, {}, 0},      // the only value lies outside
      {DistributionKind::Uniform, 0, 0, 1.0, {}, 0},
      {DistributionKind::Triangular, 0, 0, 0.0, 10.0, 11},
  };
  for (const Distribution& row : rows)
    EXPECT_FALSE(DistributionFault(row).empty()) << DistributionKey(row.kind) << " " << row.mean;
}

TEST(Distribution, KeysGoBothWays) {
  for (DistributionKind kind : {DistributionKind::Normal, DistributionKind::Lognormal,
                                DistributionKind::Uniform, DistributionKind::Triangular})
    EXPECT_EQ(DistributionFromKey(DistributionKey(kind)), kind);
  EXPECT_FALSE(DistributionFromKey("gaussian"));
}

}  // namespace
}  // namespace morv::probability
