#pragma once

// The data of the pictures of a probabilistic analysis, for the drawing module: its four plots,
// and in the search mode the section with the critical surfaces of the samples below k = 1.

#include <string>
#include <utility>
#include <vector>

#include "analysis/probability_run.h"
#include "drawing/drawing_data.h"
#include "drawing/probability_drawing.h"

namespace morv {

// Each plot with the stem of its files: "histogram", "cumulative", "convergence",
// "sensitivity". The histogram and the cumulative distribution are missing without a sample
// with a k.
std::vector<std::pair<std::string, ProbabilityPlotDrawing>> ProbabilityPlots(
    const SectionSearchCase& found, const ProbabilityOutcome& outcome);

// The most surfaces of failed samples drawn on one section: more would hide it.
inline constexpr std::size_t kMostFailedSurfacesDrawn = 200;

// The deterministic critical surface with its slices, and thin the first failed samples'.
CrossSectionDrawing FailedSurfacesDrawing(const SectionSearchCase& found,
                                          const ProbabilityOutcome& outcome);

}  // namespace morv
