#include "probability/statistics.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morv::probability {

namespace {

struct Accumulated {
  std::uint64_t withK = 0, failed = 0;
  double mean = 0, sd = 0;
};

// The mean and sample standard deviation of the first `count` results' k, in two passes over
// the differences from the first k: samples that all have the same k then give that k and an sd
// of exactly zero, not a rounding error that would make the reliability index a large number.
Accumulated Accumulate(const std::vector<SampleResult>& results, std::size_t count) {
  Accumulated sums;
  double origin = 0, total = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (results[i].ending != SampleEnding::Found) continue;
    if (sums.withK++ == 0) origin = results[i].k;
    if (results[i].k < 1) ++sums.failed;
    total += results[i].k - origin;
  }
  if (sums.withK == 0) return sums;
  const double shift = total / static_cast<double>(sums.withK);
  sums.mean = origin + shift;
  double squares = 0;
  for (std::size_t i = 0; i < count; ++i)
    if (results[i].ending == SampleEnding::Found) {
      const double deviation = results[i].k - origin - shift;
      squares += deviation * deviation;
    }
  if (sums.withK > 1) sums.sd = std::sqrt(squares / static_cast<double>(sums.withK - 1));
  return sums;
}

// The counts where the estimates are shown settling: 10, 20, 50, 100, 200, 500... and the
// whole.
std::vector<std::uint64_t> ConvergenceCounts(std::uint64_t samples) {
  std::vector<std::uint64_t> counts;
  for (std::uint64_t decade = 10; decade < samples; decade *= 10)
    for (std::uint64_t step : {1, 2, 5})
      if (decade * step < samples) counts.push_back(decade * step);
  if (samples > 0) counts.push_back(samples);
  return counts;
}

std::optional<double> KAt(const Analysis& analysis, const std::vector<double>& values) {
  const SampleResult result = analysis.Evaluate(values);
  if (result.ending != SampleEnding::Found) return std::nullopt;
  return result.k;
}

}  // namespace

std::optional<double> BetaNormal(double mean, double sd) {
  if (!(sd > 0)) return std::nullopt;
  return (mean - 1) / sd;
}

std::optional<double> BetaLognormal(double mean, double sd) {
  if (!(sd > 0) || !(mean > 0)) return std::nullopt;
  const double variance = std::log1p((sd / mean) * (sd / mean));
  return (std::log(mean) - variance / 2) / std::sqrt(variance);
}

ProbabilityStatistics Summarise(const std::vector<SampleResult>& results,
                                const std::vector<double>& below) {
  ProbabilityStatistics statistics;
  statistics.samples = results.size();
  std::map<std::string, std::uint64_t> endings;
  for (const SampleResult& result : results)
    if (result.ending != SampleEnding::Found) ++endings[EndingKey(result.ending, result.refusal)];
  const Accumulated all = Accumulate(results, results.size());
  statistics.withK = all.withK;
  statistics.failed = all.failed;
  statistics.endings.push_back({"k", all.withK});
  for (const auto& [key, count] : endings) statistics.endings.push_back({key, count});
  if (all.withK == 0) return statistics;

  const double n = static_cast<double>(all.withK);
  statistics.kMean = all.mean;
  statistics.kSd = all.sd;
  statistics.kMeanError = all.sd / std::sqrt(n);
  statistics.kMin = INFINITY;
  statistics.kMax = -INFINITY;
  for (const SampleResult& result : results)
    if (result.ending == SampleEnding::Found) {
      statistics.kMin = std::min(statistics.kMin, result.k);
      statistics.kMax = std::max(statistics.kMax, result.k);
    }
  statistics.pf = static_cast<double>(all.failed) / n;
  statistics.pfError = std::sqrt(statistics.pf * (1 - statistics.pf) / n);
  for (const double k : below) {
    std::uint64_t count = 0;
    for (const SampleResult& result : results)
      if (result.ending == SampleEnding::Found && result.k < k) ++count;
    statistics.below.push_back({k, static_cast<double>(count) / n});
  }
  statistics.betaNormal = BetaNormal(all.mean, all.sd);
  statistics.betaLognormal = BetaLognormal(all.mean, all.sd);
  if (statistics.betaNormal) statistics.pfNormal = NormalCdf(-*statistics.betaNormal);
  if (statistics.betaLognormal) statistics.pfLognormal = NormalCdf(-*statistics.betaLognormal);
  for (const std::uint64_t count : ConvergenceCounts(results.size())) {
    const Accumulated part = Accumulate(results, count);
    ConvergencePoint point;
    point.samples = count;
    point.withK = part.withK;
    if (part.withK > 0) {
      point.kMean = part.mean;
      point.pf = static_cast<double>(part.failed) / static_cast<double>(part.withK);
      point.betaNormal = BetaNormal(part.mean, part.sd);
      point.betaLognormal = BetaLognormal(part.mean, part.sd);
    }
    statistics.convergence.push_back(point);
  }
  return statistics;
}

FosmEstimate TaylorSeries(const Analysis& analysis) {
  FosmEstimate estimate;
  const std::vector<double> means = analysis.Means();
  const std::vector<RandomVariable>& variables = analysis.Case().variables;
  estimate.k = KAt(analysis, means);
  // Each variable's contribution to the sd of k: its derivative times its own sd.
  std::vector<double> spread(variables.size(), 0.0);
  bool complete = estimate.k.has_value();
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Distribution& distribution = variables[i].distribution;
    FosmTerm term;
    const double sd = distribution.Sd();
    term.low = means[i] - sd;
    term.high = means[i] + sd;
    if (distribution.min) term.low = std::max(term.low, *distribution.min);
    if (distribution.max) term.high = std::min(term.high, *distribution.max);
    if (sd > 0 && term.high > term.low) {
      std::vector<double> values = means;
      values[i] = term.low;
      term.kLow = KAt(analysis, values);
      values[i] = term.high;
      term.kHigh = KAt(analysis, values);
      if (term.kLow && term.kHigh)
        spread[i] = (*term.kHigh - *term.kLow) / (term.high - term.low) * sd;
      else
        complete = false;
    } else {
      term.kLow = term.kHigh = estimate.k;
    }
    estimate.terms.push_back(term);
  }
  if (!complete) return estimate;
  double variance = 0, uncorrelated = 0;
  for (const double s : spread) uncorrelated += s * s;
  variance = uncorrelated;
  for (const Correlation& pair : analysis.Case().correlations)
    variance += 2 * pair.rho * spread[pair.first] * spread[pair.second];
  for (std::size_t i = 0; i < spread.size(); ++i)
    estimate.terms[i].share = uncorrelated > 0 ? spread[i] * spread[i] / uncorrelated : 0;
  estimate.sd = std::sqrt(std::max(0.0, variance));
  estimate.betaNormal = BetaNormal(*estimate.k, *estimate.sd);
  estimate.betaLognormal = BetaLognormal(*estimate.k, *estimate.sd);
  return estimate;
}

double Sensitivity::Swing() const { return kLow && kHigh ? std::abs(*kHigh - *kLow) : 0; }

std::vector<Sensitivity> Sensitivities(const Analysis& analysis) {
  const std::vector<double> means = analysis.Means();
  std::vector<Sensitivity> sensitivities;
  for (std::size_t i = 0; i < means.size(); ++i) {
    const Distribution& distribution = analysis.Case().variables[i].distribution;
    Sensitivity sensitivity;
    sensitivity.variable = static_cast<int>(i);
    sensitivity.low = distribution.Quantile(0.1);
    sensitivity.high = distribution.Quantile(0.9);
    std::vector<double> values = means;
    values[i] = sensitivity.low;
    sensitivity.kLow = KAt(analysis, values);
    values[i] = sensitivity.high;
    sensitivity.kHigh = KAt(analysis, values);
    sensitivities.push_back(sensitivity);
  }
  std::stable_sort(
      sensitivities.begin(), sensitivities.end(),
      [](const Sensitivity& a, const Sensitivity& b) { return a.Swing() > b.Swing(); });
  return sensitivities;
}

}  // namespace morv::probability
