#pragma once

// The plots of a probabilistic analysis as the drawing module takes them: plain numbers and
// names, nothing of the analysis itself.

#include <optional>
#include <string>
#include <vector>

namespace morv {

enum class ProbabilityPlotKind {
  Histogram,    // the k of the samples with the fitted normal and lognormal and k = 1
  Cumulative,   // the share of the samples below each k
  Convergence,  // Pf and beta over the first n samples
  Sensitivity,  // k with each variable at its 10th and 90th percentile, sorted
};

struct ProbabilityPlotDrawing {
  ProbabilityPlotKind kind = ProbabilityPlotKind::Histogram;
  std::string title;    // the case's description, UTF-8
  std::string caption;  // the sampling, the samples and the method
  // Histogram and cumulative: the k of every sample that has one, in increasing order, and
  // the mean and sd of the fitted distributions.
  std::vector<double> k;
  double mean = 0, sd = 0;
  // Convergence.
  struct Point {
    double samples = 0;
    double pf = 0;
    std::optional<double> beta;  // under a normal k
  };
  std::vector<Point> convergence;
  // Sensitivity: the k of each variable at its 10th and 90th percentile, the widest first, and
  // the k with every variable at its mean.
  struct Bar {
    std::string name;
    std::optional<double> kLow, kHigh;
  };
  std::vector<Bar> bars;
  std::optional<double> kAtMeans;
};

}  // namespace morv
