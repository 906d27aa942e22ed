#include "probability/sampling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

namespace morv::probability {
namespace {

SampleDesign TwoNormals(Sampling sampling, std::uint64_t samples, double rho) {
  SampleDesign design;
  design.variables = {{DistributionKind::Normal, 10, 2, {}, {}, 0},
                      {DistributionKind::Normal, 30, 3, {}, {}, 0}};
  if (rho != 0) design.correlations = {{0, 1, rho}};
  design.sampling = sampling;
  design.samples = samples;
  design.seed = 7;
  return design;
}

struct SampleMoments {
  double mean[2] = {0, 0}, sd[2] = {0, 0}, rho = 0;
};

SampleMoments MomentsOf(const Sampler& sampler) {
  const std::uint64_t n = sampler.Design().samples;
  std::vector<double> a(n), b(n), values(2);
  for (std::uint64_t i = 0; i < n; ++i) {
    sampler.Values(i, values);
    a[i] = values[0];
    b[i] = values[1];
  }
  SampleMoments moments;
  for (std::uint64_t i = 0; i < n; ++i) moments.mean[0] += a[i] / n, moments.mean[1] += b[i] / n;
  double cross = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    moments.sd[0] += (a[i] - moments.mean[0]) * (a[i] - moments.mean[0]);
    moments.sd[1] += (b[i] - moments.mean[1]) * (b[i] - moments.mean[1]);
    cross += (a[i] - moments.mean[0]) * (b[i] - moments.mean[1]);
  }
  moments.rho = cross / std::sqrt(moments.sd[0] * moments.sd[1]);
  moments.sd[0] = std::sqrt(moments.sd[0] / (n - 1));
  moments.sd[1] = std::sqrt(moments.sd[1] / (n - 1));
  return moments;
}

// The sample moments lie within four standard errors of the distributions' own: sd/sqrt(n) for
// a mean, sd/sqrt(2n) for an sd, (1 - rho^2)/sqrt(n) for a correlation.
TEST(Sampler, DrawsTheMomentsAndCorrelationAskedFor) {
  const std::uint64_t n = 20000;
  for (Sampling sampling : {Sampling::MonteCarlo, Sampling::LatinHypercube})
    for (double rho : {0.0, -0.5, 0.8}) {
      const SampleMoments moments = MomentsOf(Sampler(TwoNormals(sampling, n, rho)));
      const double root = std::sqrt(static_cast<double>(n));
      EXPECT_NEAR(moments.mean[0], 10, 4 * 2 / root) << SamplingKey(sampling) << rho;
      EXPECT_NEAR(moments.mean[1], 30, 4 * 3 / root) << SamplingKey(sampling) << rho;
      EXPECT_NEAR(moments.sd[0], 2, 4 * 2 / std::sqrt(2.0 * n)) << SamplingKey(sampling) << rho;
      EXPECT_NEAR(moments.sd[1], 3, 4 * 3 / std::sqrt(2.0 * n)) << SamplingKey(sampling) << rho;
      EXPECT_NEAR(moments.rho, rho, 4 * (1 - rho * rho) / root) << SamplingKey(sampling) << rho;
    }
}

// Each variable of a Latin hypercube of n samples has exactly one sample in each of its n
// strata of equal probability.
TEST(Sampler, PutsOneLatinHypercubeSampleInEveryStratum) {
  const std::uint64_t n = 1000;
  const Sampler sampler(TwoNormals(Sampling::LatinHypercube, n, 0));
  std::set<std::uint64_t> strata[2];
  std::vector<double> p(2);
  for (std::uint64_t i = 0; i < n; ++i) {
    sampler.Probabilities(i, p);
    for (int v = 0; v < 2; ++v) {
      ASSERT_GT(p[v], 0);
      ASSERT_LT(p[v], 1);
      strata[v].insert(static_cast<std::uint64_t>(p[v] * n));
    }
  }
  EXPECT_EQ(strata[0].size(), n);
  EXPECT_EQ(strata[1].size(), n);
}

// A sample's numbers come from the seed, its index and the variable alone.
TEST(Sampler, GivesASampleFromTheSeedAndItsIndexAlone) {
  const Sampler first(TwoNormals(Sampling::MonteCarlo, 100, -0.3));
  const Sampler again(TwoNormals(Sampling::MonteCarlo, 100, -0.3));
  SampleDesign other = TwoNormals(Sampling::MonteCarlo, 100, -0.3);
  other.seed = 8;
  const Sampler reseeded(other);
  std::vector<double> a(2), b(2), c(2);
  for (std::uint64_t i : {99u, 0u, 42u}) {
    first.Values(i, a);
    again.Values(i, b);
    reseeded.Values(i, c);
    EXPECT_EQ(a, b) << i;
    EXPECT_NE(a, c) << i;
  }
}

TEST(Sampler, RefusesImpossibleCorrelations) {
  struct Row {
    const char* what;
    std::vector<Correlation> correlations;
  };
  const Row rows[] = {
      {"rho of 1", {{0, 1, 1.0}}},
      {"one variable with itself", {{1, 1, 0.5}}},
      {"a variable that is not there", {{0, 3, 0.5}}},
      {"the same pair twice", {{0, 1, 0.5}, {1, 0, 0.4}}},
      // a close to b, a close to c, but b far from c: no matrix has these.
      {"together impossible", {{0, 1, 0.9}, {0, 2, 0.9}, {1, 2, -0.9}}},
  };
  for (const Row& row : rows) {
    SampleDesign design = TwoNormals(Sampling::MonteCarlo, 10, 0);
    design.variables.push_back(design.variables[0]);
    design.correlations = row.correlations;
    EXPECT_FALSE(CorrelationFault(design).empty()) << row.what;
  }
  SampleDesign fine = TwoNormals(Sampling::MonteCarlo, 10, -0.7);
  EXPECT_EQ(CorrelationFault(fine), "");
}

}  // namespace
}  // namespace morv::probability
