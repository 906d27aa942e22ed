#pragma once

// A circle that a cross-section case gives beside the dialogue's slope, reckoned as the
// dialogue reckons it, so that the engine's k can be set beside the one the dialogue shows.

#include "search/circle_evaluation.h"
#include "section_case/case_file.h"

namespace morv {

EvaluatedCircle EvaluateCaseCircle(const DialogueSlopeCase& slope, const DialogueCircle& circle);

}  // namespace morv
