#pragma once

// The drawings of an analysis made from the values the analysis itself used, so that what a
// drawing shows is what the report and the screens show.

#include <string>

#include "drawing/drawing_data.h"

namespace morv {

struct CircularAnalysis;
struct SectionTable;

// Slices 1 to n of the trial circle. A height z that differs from the one the circle gives at
// the slice's mid-line was corrected in the review, and a slice with a water table got it
// there: both are marked as corrected.
CircularDrawing CircularDrawingOf(std::string title, const CircularAnalysis& analysis);
// Sections 1 to N, with the k of the last pass.
GeneralDrawing GeneralDrawingOf(std::string title, const SectionTable& sections);

}  // namespace morv
