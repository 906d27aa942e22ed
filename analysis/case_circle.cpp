#include "analysis/case_circle.h"

namespace morv {

EvaluatedCircle EvaluateCaseCircle(const DialogueSlopeCase& slope, const DialogueCircle& circle) {
  SearchSlope search;
  search.slope = TypedSlope(slope.L, slope.H, slope.Yt, slope.fPrime, slope.c);
  search.C = slope.C;
  search.n = circle.n;
  return EvaluateCircleFully(search, circle.b1, circle.b2, circle.R);
}

}  // namespace morv
