#pragma once

// The samples of a probabilistic analysis: Monte Carlo or Latin hypercube over the random
// variables, with correlations between them. Every number of a sample is drawn from the seed,
// the sample's index and the variable's index alone, so that a sample is the same whichever
// thread draws it and whichever block of the samples it falls in.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "probability/distribution.h"

namespace morv::probability {

enum class Sampling { MonteCarlo, LatinHypercube };

// "monte-carlo" or "latin-hypercube".
std::string_view SamplingKey(Sampling sampling);

// A correlation between two variables, by their indices. It is the correlation of their normal
// scores (each variable's value mapped to the standard normal through its own distribution),
// which is the correlation of the variables themselves when both are normal.
struct Correlation {
  int first = 0, second = 0;
  double rho = 0;
};

struct SampleDesign {
  std::vector<Distribution> variables;
  std::vector<Correlation> correlations;
  Sampling sampling = Sampling::MonteCarlo;
  std::uint64_t seed = 1;
  std::uint64_t samples = 1000;  // of the whole analysis, whatever block is run
};

// Why a design's correlations cannot be sampled, in Italian, or empty: a rho outside (-1, 1),
// a pair of one variable with itself, or correlations that together are impossible (their
// matrix not positive definite).
std::string CorrelationFault(const SampleDesign& design);

// A number uniform in (0, 1), the same for the same four numbers on every machine.
double DrawnUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t variable,
                    std::uint64_t stream);

class Sampler {
 public:
  // The design must have passed DistributionFault and CorrelationFault. A Latin hypercube
  // holds one stratum per sample for each variable.
  explicit Sampler(SampleDesign design);

  // The values of every variable in one sample, 0 <= sample < samples.
  void Values(std::uint64_t sample, std::span<double> values) const;
  // The same sample's cumulative probabilities, before each distribution turns them into values.
  void Probabilities(std::uint64_t sample, std::span<double> probabilities) const;

  const SampleDesign& Design() const { return design_; }

 private:
  SampleDesign design_;
  // The lower triangle of the Cholesky factor of the correlation matrix, row by row, and
  // whether a variable's row has any term off the diagonal.
  std::vector<double> factor_;
  std::vector<bool> correlated_;
  // For a Latin hypercube, the stratum of each sample for each variable.
  std::vector<std::vector<std::uint32_t>> strata_;
};

}  // namespace morv::probability
