#pragma once

// The tables of a probabilistic analysis in a cross-section's case: [probability] with the
// samples, the sampling and the mode, one [[random]] per random variable and a
// [[correlation]] for each correlated pair. They are read with the rest of the case by
// ReadSectionSearchText, and only a case that has a ground may hold them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "probability/analysis.h"

namespace morv {

struct ProbabilityKeys {
  std::uint64_t samples = 1000;
  std::uint64_t seed = 1;
  probability::Sampling sampling = probability::Sampling::MonteCarlo;
  probability::Mode mode = probability::Mode::Surface;
  std::optional<section::Method> method;
  std::vector<double> below;  // the k of the P(k < k) given besides 1
  int grid = 12;              // of each sample's search
  std::vector<probability::RandomVariable> variables;
  std::vector<probability::Correlation> correlations;
};

// The most samples a run may ask for: a Latin hypercube keeps a stratum per sample and
// variable, and a block's JSON a k per sample.
inline constexpr std::uint64_t kMostSamples = 1000000;

// The keys of [probability], [[random]] and [[correlation]] for `morv probability --help`.
extern const char* const kProbabilityKeys;

}  // namespace morv
