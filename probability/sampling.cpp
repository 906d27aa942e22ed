#include "probability/sampling.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace morv::probability {

namespace {

// The finaliser of SplitMix64: every bit of the result depends on every bit of the input.
std::uint64_t Mix(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

std::uint64_t Drawn(std::uint64_t seed, std::uint64_t sample, std::uint64_t variable,
                    std::uint64_t stream) {
  return Mix(Mix(Mix(seed) ^ sample) ^ ((variable << 8) | stream));
}

// The streams of numbers of one variable: its uniform number within a sample, and the
// shuffle of a Latin hypercube's strata.
constexpr std::uint64_t kValueStream = 0;
constexpr std::uint64_t kShuffleStream = 1;

// The Cholesky factor of the correlation matrix of the design, or an empty vector when the
// matrix is not positive definite.
std::vector<double> CholeskyOf(const SampleDesign& design) {
  const std::size_t n = design.variables.size();
  std::vector<double> matrix(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) matrix[i * n + i] = 1;
  for (const Correlation& pair : design.correlations) {
    matrix[pair.first * n + pair.second] = pair.rho;
    matrix[pair.second * n + pair.first] = pair.rho;
  }
  std::vector<double> factor(n * n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j <= i; ++j) {
      double sum = matrix[i * n + j];
      for (std::size_t m = 0; m < j; ++m) sum -= factor[i * n + m] * factor[j * n + m];
      if (i == j) {
        if (!(sum > 1e-12)) return {};
        factor[i * n + i] = std::sqrt(sum);
      } else {
        factor[i * n + j] = sum / factor[j * n + j];
      }
    }
  }
  return factor;
}

}  // namespace

std::string_view SamplingKey(Sampling sampling) {
  return sampling == Sampling::LatinHypercube ? "latin-hypercube" : "monte-carlo";
}

double DrawnUniform(std::uint64_t seed, std::uint64_t sample, std::uint64_t variable,
                    std::uint64_t stream) {
  // The 53 high bits, centred in their interval, so that neither 0 nor 1 is ever drawn.
  return (static_cast<double>(Drawn(seed, sample, variable, stream) >> 11) + 0.5) * 0x1p-53;
}

std::string CorrelationFault(const SampleDesign& design) {
  const int n = static_cast<int>(design.variables.size());
  for (std::size_t i = 0; i < design.correlations.size(); ++i) {
    const Correlation& pair = design.correlations[i];
    if (pair.first == pair.second) return "una correlazione lega una variabile con se stessa";
    if (pair.first < 0 || pair.second < 0 || pair.first >= n || pair.second >= n)
      return "una correlazione nomina una variabile che non c'e'";
    if (!(pair.rho > -1 && pair.rho < 1)) return "rho deve stare fra -1 e 1 esclusi";
    for (std::size_t j = 0; j < i; ++j) {
      const Correlation& other = design.correlations[j];
      if (std::minmax(pair.first, pair.second) == std::minmax(other.first, other.second))
        return "la stessa coppia di variabili ha due correlazioni";
    }
  }
  if (n > 0 && CholeskyOf(design).empty())
    return "le correlazioni date insieme sono impossibili (matrice non definita positiva)";
  return {};
}

Sampler::Sampler(SampleDesign design) : design_(std::move(design)) {
  const std::size_t n = design_.variables.size();
  factor_ = CholeskyOf(design_);
  correlated_.assign(n, false);
  for (const Correlation& pair : design_.correlations)
    correlated_[pair.first] = correlated_[pair.second] = true;
  if (design_.sampling != Sampling::LatinHypercube) return;
  // Each variable's strata are shuffled by Fisher and Yates with numbers drawn from the seed,
  // the variable and the position, so every block of the samples builds the same shuffle.
  strata_.resize(n);
  for (std::size_t variable = 0; variable < n; ++variable) {
    std::vector<std::uint32_t>& strata = strata_[variable];
    strata.resize(design_.samples);
    std::iota(strata.begin(), strata.end(), 0u);
    for (std::uint64_t i = design_.samples; i > 1; --i) {
      const std::uint64_t j = Drawn(design_.seed, i - 1, variable, kShuffleStream) % i;
      std::swap(strata[i - 1], strata[j]);
    }
  }
}

void Sampler::Probabilities(std::uint64_t sample, std::span<double> probabilities) const {
  const std::size_t n = design_.variables.size();
  for (std::size_t variable = 0; variable < n; ++variable) {
    const double u = DrawnUniform(design_.seed, sample, variable, kValueStream);
    probabilities[variable] =
        design_.sampling == Sampling::LatinHypercube
            ? (strata_[variable][sample] + u) / static_cast<double>(design_.samples)
            : u;
  }
  if (design_.correlations.empty()) return;
  // The correlated variables' normal scores are mixed by the Cholesky factor, which gives
  // independent standard normals the correlation matrix asked for.
  std::vector<double> scores(n);
  for (std::size_t variable = 0; variable < n; ++variable)
    if (correlated_[variable]) scores[variable] = NormalQuantile(probabilities[variable]);
  for (std::size_t row = 0; row < n; ++row) {
    if (!correlated_[row]) continue;
    double score = 0;
    for (std::size_t column = 0; column <= row; ++column)
      if (correlated_[column]) score += factor_[row * n + column] * scores[column];
    // A score beyond about 8.3 sd rounds its probability to 0 or 1, which no quantile takes.
    probabilities[row] = std::clamp(NormalCdf(score), 0x1p-60, 1 - 0x1p-53);
  }
}

void Sampler::Values(std::uint64_t sample, std::span<double> values) const {
  Probabilities(sample, values);
  for (std::size_t variable = 0; variable < design_.variables.size(); ++variable)
    values[variable] = design_.variables[variable].Quantile(values[variable]);
}

}  // namespace morv::probability
