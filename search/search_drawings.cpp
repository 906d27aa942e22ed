#include "search/search_drawings.h"

#include <utility>

#include "drawing/analysis_drawings.h"
#include "search/circle_evaluation.h"
#include "search/lattice.h"
#include "search/search_report.h"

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
  const SearchSlope slope = found.Slope();
  EvaluatedCircle evaluated = EvaluateCircleFully(slope, found.space.b1.ValueAt(critical.at.b1),
                                                  found.space.b2.ValueAt(critical.at.b2),
                                                  found.space.R.ValueAt(critical.at.R));
  CircularDrawing drawing = CircularDrawingOf(
      found.description, {slope.slope, evaluated.circle, std::move(evaluated.slices)});
  // The water table is the case's own, the same in every slice, and nobody corrected it: the
  // mark of a corrected value would send the engineer looking for a review that never was.
  for (SliceDrawing& slice : drawing.slices) slice.hCorrected = false;
  drawing.caption = "Cerchio critico della ricerca: b1 = " + CentimetreText(critical.at.b1) +
                    " m, b2 = " + CentimetreText(critical.at.b2) +
                    " m, R = " + CentimetreText(critical.at.R) + " m";
  drawing.kComputed = evaluated.outcome.verdict == CircleVerdict::Admissible;
  for (const std::string& warning : CircleWarnings(found, critical.at))
    drawing.warning += (drawing.warning.empty() ? "attenzione: " : "; ") + warning;
  return drawing;
}

}  // namespace morv
