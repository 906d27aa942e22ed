#include <gtest/gtest.h>

#include <cmath>

#include "drawing/pictures.h"
#include "support/readable_labels.h"

namespace morv {
namespace {

// A plot of each kind with long names and k on both sides of 1: every label inside the
// picture and its part of it, none over another.
TEST(ProbabilityPicture, KeepsEveryLabelReadable) {
  ProbabilityPlotDrawing plot;
  plot.title = "Scavo di via Roma, sezione A";
  plot.caption = "ipercubo latino, 10000 campioni, seme 1; Bishop semplificato, 50 strisce";
  for (int i = 0; i < 2000; ++i) plot.k.push_back(0.6 + 1.2 * i / 1999.0);
  plot.mean = 1.2;
  plot.sd = 0.25;
  for (double n : {10.0, 20.0, 50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0})
    plot.convergence.push_back({n, 0.2 + 0.1 / std::sqrt(n), 0.8 + 1 / n});
  plot.bars = {{"soil.argilla_di_fondazione_molto_consistente.cu", 0.9, 1.5},
               {"soil.limo.phi", 1.1, 1.3},
               {"load.12.q", std::nullopt, std::nullopt},
               {"water.shift", 1.19, 1.21}};
  plot.kAtMeans = 1.2;
  for (ProbabilityPlotKind kind :
       {ProbabilityPlotKind::Histogram, ProbabilityPlotKind::Cumulative,
        ProbabilityPlotKind::Convergence, ProbabilityPlotKind::Sensitivity}) {
    plot.kind = kind;
    SCOPED_TRACE(static_cast<int>(kind));
    test::ExpectReadable(ProbabilityTexts(plot));
  }
}

// Without a sample that has a k there is no distribution to draw.
TEST(ProbabilityPicture, DrawsNoDistributionWithoutASampleWithK) {
  ProbabilityPlotDrawing plot;
  plot.kind = ProbabilityPlotKind::Histogram;
  EXPECT_EQ(ProbabilityTexts(plot).width, 0);
  DrawingFiles files{"/nonexistent/plot", ExistingOutput::Replace, {}};
  EXPECT_EQ(DrawProbability(plot, files), DrawingOutcome::NotDrawable);
}

}  // namespace
}  // namespace morv
