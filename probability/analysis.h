#pragma once

// The probabilistic analysis of a cross-section: every sample's model analysed on the
// deterministic critical surface, or searched afresh for its own critical surface, and the
// evaluations at chosen values that the Taylor-series estimate and the sensitivities need.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "probability/sampling.h"
#include "probability/variables.h"
#include "section/critical/ranking.h"

namespace morv::probability {

// On the deterministic critical surface (fast), or with a search on every sample (the least k
// of each sample's own critical surface).
enum class Mode { Surface, Search };
std::string_view ModeKey(Mode mode);  // "surface", "search"

// What the search of every sample, and the deterministic search of the surface mode, look for.
struct SearchPlan {
  bool circles = true, polylines = false;
  section::Method circleMethod = section::Method::Bishop;
  section::Method polylineMethod = section::Method::Spencer;
  std::optional<section::Range> entry, exit;
  std::optional<double> lowest;
  int gridX = 40, gridZ = 40, gridLevels = 40;  // the deterministic search's grid of circles
  int sampleGrid = 12;   // centres along x and z and tangent levels of each sample's search
  int sampleStarts = 8;  // the best distinct circles of each sample's grid that are refined
  int vertices = 7;
  std::uint64_t seed = 1;
};

struct ProbabilityCase {
  section::Model model;  // built, with the case's own values
  int slices = 50;
  Mode mode = Mode::Surface;
  std::vector<RandomVariable> variables;
  Sampling sampling = Sampling::MonteCarlo;
  std::uint64_t seed = 1;
  std::uint64_t samples = 1000;
  std::vector<Correlation> correlations;
  std::vector<double> below;  // the k for which P(k < k) is given besides 1
  // The surfaces the case gives: the fixed surface is the one of least deterministic k. Empty:
  // the deterministic search's critical surface.
  std::vector<section::Surface> surfaces;
  std::optional<section::Method> method;  // of the fixed surface; by default as the search's
  SearchPlan search;
};

// How one sample ended: with a k, without one for a reason of the ranking (a surface refused,
// no convergence), without an admissible surface in a search, or with values the model
// refuses (a sampled phi beyond 60 degrees, a negative c).
enum class SampleEnding : std::uint8_t { Found, Refused, NoSurface, Invalid };

struct SampleResult {
  double k = std::numeric_limits<double>::quiet_NaN();
  SampleEnding ending = SampleEnding::Found;
  section::Refusal refusal = section::Refusal::None;  // for Refused
};

// The key of an ending in the JSON: the refusal's key for Refused, "no-admissible-surface",
// "invalid-sample".
std::string EndingKey(SampleEnding ending, section::Refusal refusal);

// A surface with its k, the method that gave it and the slices.
struct RankedSurface {
  section::Surface surface;
  double k = 0;
  section::Method method = section::Method::Bishop;
};

class Analysis {
 public:
  // Chooses the fixed surface of the surface mode (searching the case's model for it where the
  // case gives none) and prepares the sampler. Throws std::runtime_error, in Italian, where
  // the case's own model has no admissible surface.
  Analysis(ProbabilityCase found, unsigned threads);

  const ProbabilityCase& Case() const { return case_; }
  const Sampler& Samples() const { return sampler_; }
  // The deterministic critical surface and its k on the case's own values.
  const RankedSurface& Deterministic() const { return deterministic_; }

  // The sample's values and its result; with `surface`, its critical surface where it found one.
  SampleResult Evaluate(const std::vector<double>& values,
                        std::optional<section::Surface>* surface = nullptr) const;
  SampleResult EvaluateSample(std::uint64_t sample, std::vector<double>& values,
                              std::optional<section::Surface>* surface = nullptr) const;

  // The samples first to first + count - 1, on up to `threads` threads; each sample's result
  // in its own slot, so nothing depends on the threads. In the search mode, the critical
  // surfaces of the samples below k = 1 in `failed`, by sample.
  std::vector<SampleResult> Run(
      std::uint64_t first, std::uint64_t count, unsigned threads,
      std::vector<std::pair<std::uint64_t, section::Surface>>* failed = nullptr) const;

  // Every variable at the mean of its distribution.
  std::vector<double> Means() const;

 private:
  std::optional<RankedSurface> SearchModel(const section::Model& model, int xCount, int zCount,
                                           int levels, unsigned threads, int starts) const;

  ProbabilityCase case_;
  Sampler sampler_;
  section::SearchLimits limits_;
  RankedSurface deterministic_;
};

}  // namespace morv::probability
