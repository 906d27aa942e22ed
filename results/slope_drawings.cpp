#include "results/slope_drawings.h"

#include <cmath>
#include <utility>

#include "drawing/analysis_drawings.h"
#include "results/slope_results.h"
#include "slope_search/circle_evaluation.h"
#include "slope_search/lattice.h"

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
  drawing.warnings = EdgeWarnings(found, critical.at);
  return drawing;
}

CircularDrawing CriticalDrawing(const SearchCase& found, const std::vector<FoundCircle>& lowest) {
  const FoundCircle& critical = lowest.front();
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
  // Each circle's frame has its origin at its own R, b1 behind the crest: the others are moved
  // into the critical circle's frame by the difference of their b1.
  const float b1 = found.space.b1.ValueAt(critical.at.b1);
  for (std::size_t index = 1; index < lowest.size(); ++index) {
    const LatticePoint& at = lowest[index].at;
    const float otherB1 = found.space.b1.ValueAt(at.b1), otherB2 = found.space.b2.ValueAt(at.b2);
    const TrialCircle circle =
        EvaluateCircleFully(slope, otherB1, otherB2, found.space.R.ValueAt(at.R)).circle;
    const double shift = static_cast<double>(b1) - otherB1;
    drawing.others.push_back({-circle.D / 2.0 + shift, -circle.E / 2.0,
                              std::hypot(circle.D, circle.E) / 2.0, shift,
                              static_cast<double>(b1) + slope.slope.L + otherB2});
  }
  return drawing;
}

}  // namespace morv
