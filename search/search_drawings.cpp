#include "search/search_drawings.h"

#include "core/real.h"
#include "search/circle_evaluation.h"

namespace morv {

SearchMapDrawing MapDrawing(const SearchCase& found, const SearchResult& result) {
  const SearchMap& map = result.map;
  const FoundCircle& critical = result.best.front();
  SearchMapDrawing drawing;
  drawing.b1First = found.space.b1.ValueAt(map.b1.At(0));
  drawing.b1Last = found.space.b1.ValueAt(map.b1.At(map.b1.count - 1));
  drawing.b2First = found.space.b2.ValueAt(map.b2.At(0));
  drawing.b2Last = found.space.b2.ValueAt(map.b2.At(map.b2.count - 1));
  drawing.b1Count = map.b1.count;
  drawing.b2Count = map.b2.count;
  drawing.k = map.leastK;
  drawing.criticalB1 = found.space.b1.ValueAt(critical.at.b1);
  drawing.criticalB2 = found.space.b2.ValueAt(critical.at.b2);
  drawing.criticalK = critical.k;
  return drawing;
}

CircularDrawing CriticalDrawing(const SearchCase& found, const FoundCircle& critical) {
  const EvaluatedCircle evaluated = EvaluateCircleFully(
      found.Slope(), found.space.b1.ValueAt(critical.at.b1), found.space.b2.ValueAt(critical.at.b2),
      found.space.R.ValueAt(critical.at.R));
  CircularDrawing drawing;
  drawing.title = found.description;
  drawing.L = found.L.value;
  drawing.H = found.H.value;
  drawing.b1 = evaluated.circle.b1;
  drawing.b2 = evaluated.circle.b2;
  drawing.R = evaluated.circle.R;
  drawing.D = evaluated.circle.D;
  drawing.E = evaluated.circle.E;
  drawing.dX = evaluated.slices.dX;
  for (float j = 1; j <= evaluated.slices.n; j = NextNumber(j)) {
    const int slot = Slot(j);
    // The answers file gives the slices their water table through the review; z is never
    // corrected.
    drawing.slices.push_back({evaluated.slices.X[slot], evaluated.slices.z[slot],
                              evaluated.slices.h[slot], evaluated.slices.q[slot], false,
                              found.h.value != kNoWaterTable});
  }
  drawing.k = evaluated.slices.k;
  drawing.kComputed = evaluated.outcome.verdict == CircleVerdict::Admissible;
  return drawing;
}

}  // namespace morv
