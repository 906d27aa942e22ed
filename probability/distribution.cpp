#include "probability/distribution.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace morv::probability {

namespace {

// The parameters of the normal distribution of ln X for a lognormal X of the given mean and
// sd: the variance of ln X is ln(1 + V^2), V the coefficient of variation, and its mean is
// ln(mean) less half that variance.
struct LogParameters {
  double mu = 0, sigma = 0;
};

LogParameters LogOf(double mean, double sd) {
  const double variance = std::log1p((sd / mean) * (sd / mean));
  return {std::log(mean) - variance / 2, std::sqrt(variance)};
}

// The parent distribution's cumulative probability and its inverse.
double ParentCdf(const Distribution& d, double x) {
  if (d.kind == DistributionKind::Lognormal) {
    if (x <= 0) return 0;
    const LogParameters log = LogOf(d.mean, d.sd);
    return NormalCdf((std::log(x) - log.mu) / log.sigma);
  }
  return NormalCdf((x - d.mean) / d.sd);
}

double ParentQuantile(const Distribution& d, double p) {
  const double z = NormalQuantile(p);
  if (d.kind == DistributionKind::Lognormal) {
    const LogParameters log = LogOf(d.mean, d.sd);
    return std::exp(log.mu + log.sigma * z);
  }
  return d.mean + d.sd * z;
}

// The share of the parent's probability below min and below max.
struct TruncationShares {
  double low = 0, high = 1;
};

TruncationShares SharesOf(const Distribution& d) {
  TruncationShares shares;
  if (d.min) shares.low = ParentCdf(d, *d.min);
  if (d.max) shares.high = ParentCdf(d, *d.max);
  return shares;
}

}  // namespace

std::string_view DistributionKey(DistributionKind kind) {
  switch (kind) {
    case DistributionKind::Normal:
      return "normal";
    case DistributionKind::Lognormal:
      return "lognormal";
    case DistributionKind::Uniform:
      return "uniform";
    case DistributionKind::Triangular:
      return "triangular";
  }
  return "normal";
}

std::optional<DistributionKind> DistributionFromKey(std::string_view key) {
  for (DistributionKind kind : {DistributionKind::Normal, DistributionKind::Lognormal,
                                DistributionKind::Uniform, DistributionKind::Triangular})
    if (DistributionKey(kind) == key) return kind;
  return std::nullopt;
}

double NormalCdf(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

double NormalQuantile(double p) {
  if (!(p > 0 && p < 1)) return p <= 0 ? -INFINITY : INFINITY;
  // The lower half is solved directly, where erfc keeps its relative precision; the upper
  // half by symmetry.
  if (p > 0.5) return -NormalQuantile(1 - p);
  // A first estimate good to about 5e-4 (a rational function of sqrt(-2 ln p)), then Halley's
  // iteration on Phi(x) = p, which triples the correct digits at each step.
  const double t = std::sqrt(-2 * std::log(p));
  double x = -(t - (2.515517 + t * (0.802853 + t * 0.010328)) /
                       (1 + t * (1.432788 + t * (0.189269 + t * 0.001308))));
  for (int step = 0; step < 4; ++step) {
    const double error = NormalCdf(x) - p;
    // The error divided by the density at x: Newton's step, which Halley's corrects by the
    // curvature of Phi.
    const double newton = error * std::sqrt(2 * std::numbers::pi) * std::exp(x * x / 2);
    x -= newton / (1 + x * newton / 2);
  }
  return x;
}

double Distribution::Quantile(double p) const {
  switch (kind) {
    case DistributionKind::Normal:
    case DistributionKind::Lognormal: {
      if (sd == 0) return mean;
      const TruncationShares shares = SharesOf(*this);
      double value = ParentQuantile(*this, shares.low + p * (shares.high - shares.low));
      if (min) value = std::max(value, *min);
      if (max) value = std::min(value, *max);
      return value;
    }
    case DistributionKind::Uniform:
      return *min + p * (*max - *min);
    case DistributionKind::Triangular: {
      const double low = *min, high = *max, width = high - low;
      if (width == 0) return low;
      // Below the mode the cumulative probability grows with the square of the distance from
      // min, above it the remaining probability with the square of the distance to max.
      if (p < (mode - low) / width) return low + std::sqrt(p * width * (mode - low));
      return high - std::sqrt((1 - p) * width * (high - mode));
    }
  }
  return mean;
}

double Distribution::Mean() const {
  switch (kind) {
    case DistributionKind::Normal:
    case DistributionKind::Lognormal:
      return mean;
    case DistributionKind::Uniform:
      return (*min + *max) / 2;
    case DistributionKind::Triangular:
      return (*min + mode + *max) / 3;
  }
  return mean;
}

double Distribution::Sd() const {
  switch (kind) {
    case DistributionKind::Normal:
    case DistributionKind::Lognormal:
      return sd;
    case DistributionKind::Uniform:
      return (*max - *min) / std::sqrt(12.0);
    case DistributionKind::Triangular: {
      const double a = *min, b = *max, c = mode;
      return std::sqrt((a * a + b * b + c * c - a * b - a * c - b * c) / 18);
    }
  }
  return sd;
}

std::string_view DistributionFault(const Distribution& d) {
  if (d.min && d.max && !(*d.min <= *d.max)) return "min deve essere non maggiore di max";
  switch (d.kind) {
    case DistributionKind::Normal:
    case DistributionKind::Lognormal: {
      if (!(d.sd >= 0)) return "la deviazione standard non puo' essere negativa";
      if (d.kind == DistributionKind::Lognormal && !(d.mean > 0))
        return "una distribuzione lognormale richiede una media positiva";
      if (d.sd == 0) {
        if ((d.min && d.mean < *d.min) || (d.max && d.mean > *d.max))
          return "con deviazione standard nulla la media deve stare fra min e max";
        return {};
      }
      const TruncationShares shares = SharesOf(d);
      if (!(shares.high - shares.low > 1e-12))
        return "min e max troncano tutta la probabilita' della distribuzione";
      return {};
    }
    case DistributionKind::Uniform:
      if (!d.min || !d.max) return "una distribuzione uniforme richiede min e max";
      return {};
    case DistributionKind::Triangular:
      if (!d.min || !d.max) return "una distribuzione triangolare richiede min, mode e max";
      if (!(d.mode >= *d.min && d.mode <= *d.max)) return "mode deve stare fra min e max";
      return {};
  }
  return {};
}

}  // namespace morv::probability
