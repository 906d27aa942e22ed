#pragma once

// A circle that a cross-section case gives beside the dialogue's slope, reckoned as the
// dialogue reckons it, so that the engine's k can be set beside the one the dialogue shows.

#include "case/section_case.h"
#include "slope_search/circle_evaluation.h"

namespace morv {

EvaluatedCircle EvaluateCaseCircle(const DialogueSlopeCase& slope, const DialogueCircle& circle);

}  // namespace morv
