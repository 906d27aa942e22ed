#pragma once

// The probabilistic analysis of a case with a [probability] table: its samples, or one block of
// them, with the statistics of k, the Taylor-series estimate and the sensitivities.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "case/section_search_case.h"
#include "probability/statistics.h"

namespace morv {

// The K-th of N blocks of the samples, K from 1: samples floor((K-1) S / N) to
// floor(K S / N) - 1 of the S of the analysis.
struct ProbabilityBlock {
  std::uint64_t index = 1, count = 1;
  std::uint64_t First(std::uint64_t samples) const { return (index - 1) * samples / count; }
  std::uint64_t End(std::uint64_t samples) const { return index * samples / count; }
};

struct ProbabilityOutcome {
  probability::ProbabilityCase problem;
  probability::RankedSurface deterministic;
  ProbabilityBlock block;
  std::uint64_t first = 0;                         // the block's first sample
  std::vector<probability::SampleResult> samples;  // the block's, in order
  // In the search mode, the critical surfaces of the block's samples with k < 1.
  std::vector<std::pair<std::uint64_t, section::Surface>> failed;
  probability::ProbabilityStatistics statistics;  // over the block's samples
  probability::FosmEstimate fosm;
  std::vector<probability::Sensitivity> sensitivities;
  double seconds = 0;
};

// Why the analysis cannot start, in Italian: the case's own values give no k.
class ProbabilityError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The analysis of the case's [probability] (which it must have) as the engine takes it.
probability::ProbabilityCase ProbabilityCaseOf(const SectionSearchCase& found);

// Throws ProbabilityError.
ProbabilityOutcome RunProbability(const SectionSearchCase& found, ProbabilityBlock block,
                                  unsigned threads);

}  // namespace morv
