#pragma once

// The distributions of the random variables of a probabilistic analysis, each sampled by its
// inverse cumulative distribution, so that one uniform number in (0, 1) gives one value and a
// Latin hypercube only has to stratify the uniform numbers.

#include <optional>
#include <string_view>

namespace morv::probability {

enum class DistributionKind { Normal, Lognormal, Uniform, Triangular };

// The key of a kind in the case file and the JSON: "normal", "lognormal", "uniform",
// "triangular".
std::string_view DistributionKey(DistributionKind kind);
std::optional<DistributionKind> DistributionFromKey(std::string_view key);

// A normal or lognormal variable is given by the mean and standard deviation of the variable
// itself (not of its logarithm) and may be truncated at min, max or both: the mean and sd are
// then those of the parent distribution, before truncation. A uniform one lies between min and
// max; a triangular one rises from min to its mode and falls to max.
struct Distribution {
  DistributionKind kind = DistributionKind::Normal;
  double mean = 0;
  double sd = 0;
  std::optional<double> min, max;
  double mode = 0;  // triangular only

  // The value whose cumulative probability is p, 0 < p < 1; with a zero sd, the mean.
  double Quantile(double p) const;
  // The mean and sd of the variable as it is sampled: the parent's for a truncated normal or
  // lognormal, which is how the engineer states them.
  double Mean() const;
  double Sd() const;
  // Whether a value is one the distribution can give, for a mean typed outside its bounds.
  bool Truncated() const { return min.has_value() || max.has_value(); }
};

// The standard normal distribution: its cumulative probability and its inverse, the latter to
// the last digits of a double over the whole of (0, 1).
double NormalCdf(double x);
double NormalQuantile(double p);

// What is wrong with a distribution, in Italian, or empty: an sd negative, a lognormal whose
// mean is not positive, bounds in the wrong order, a truncation that leaves no probability.
std::string_view DistributionFault(const Distribution& distribution);

}  // namespace morv::probability
