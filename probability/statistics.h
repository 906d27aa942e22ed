#pragma once

// What the samples of a probabilistic analysis say of k: its mean and standard deviation, the
// probability of failure P(k < 1) and below other values, the reliability index under a
// normal and a lognormal k, the samples counted by how they ended, and how the estimates
// settled as samples were added. Everything is computed over the samples in their order, so
// the same samples give the same figures whatever threads or blocks computed them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probability/analysis.h"

namespace morv::probability {

struct EndingCount {
  std::string key;  // EndingKey
  std::uint64_t count = 0;
};

struct BelowValue {
  double k = 1;
  double p = 0;  // the share of the samples with a k whose k is below it
};

// The estimates over the first `samples` samples.
struct ConvergencePoint {
  std::uint64_t samples = 0;
  std::uint64_t withK = 0;
  double kMean = 0;
  double pf = 0;
  std::optional<double> betaNormal, betaLognormal;
};

// The reliability index of a k of this mean and sd: (mean - 1) / sd for a normal k; for a
// lognormal one, ln(mean / sqrt(1 + V^2)) / sqrt(ln(1 + V^2)) with V = sd / mean. Empty when
// the sd is zero (the index is unbounded) or, for the lognormal, the mean is not positive.
std::optional<double> BetaNormal(double mean, double sd);
std::optional<double> BetaLognormal(double mean, double sd);

struct ProbabilityStatistics {
  std::uint64_t samples = 0;         // evaluated
  std::uint64_t withK = 0;           // of those, the ones with a k: the figures below are over them
  std::uint64_t failed = 0;          // with k < 1
  std::vector<EndingCount> endings;  // every ending that occurred, "k" first
  double kMean = 0, kSd = 0;
  double kMeanError = 0;  // the standard error of kMean: kSd / sqrt(withK)
  double kMin = 0, kMax = 0;
  double pf = 0;
  double pfError = 0;  // sqrt(pf (1 - pf) / withK)
  std::vector<BelowValue> below;
  std::optional<double> betaNormal, betaLognormal;
  // The probabilities of failure that the two indices imply, Phi(-beta).
  std::optional<double> pfNormal, pfLognormal;
  std::vector<ConvergencePoint> convergence;
};

// Empty statistics (withK zero) when no sample found a k: there is then no figure to give.
ProbabilityStatistics Summarise(const std::vector<SampleResult>& results,
                                const std::vector<double>& below);

// The Taylor-series estimate (first order, second moment): k at the variables' means, and its
// variance as the sum over each pair of variables of rho_ij (dk/dx_i sd_i)(dk/dx_j sd_j), each
// derivative a central difference over mean - sd to mean + sd (kept within a truncation).
struct FosmTerm {
  double low = 0, high = 0;  // the values where k was taken
  std::optional<double> kLow, kHigh;
  double share = 0;  // of the variance of k, without the correlations' terms
};

struct FosmEstimate {
  std::optional<double> k;   // at the means; empty when that model gives none
  std::optional<double> sd;  // empty when some variable's k was not found
  std::optional<double> betaNormal, betaLognormal;
  std::vector<FosmTerm> terms;  // one per variable
};

FosmEstimate TaylorSeries(const Analysis& analysis);

// k with one variable at its 10th and at its 90th percentile and the others at their means.
struct Sensitivity {
  int variable = 0;
  double low = 0, high = 0;  // the percentiles
  std::optional<double> kLow, kHigh;
  double Swing() const;  // |kHigh - kLow|, 0 when either is missing
};

// Sorted by their swing, the largest first (the variable's order between equal swings).
std::vector<Sensitivity> Sensitivities(const Analysis& analysis);

}  // namespace morv::probability
