#include "circular/circular_steps.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/circular_tables.h"
#include "core/real.h"
#include "core/slice_geometry.h"

namespace morv {

namespace {

// n, asked again below 1 (no slice, or no width at all) and above 6; the circle and the
// width are computed before the upper limit is checked.
void ReadSliceCount(Console& console, CircularAnalysis& state) {
  for (;;) {
    state.slices.n = ReadNumber(console, "Numero delle strisce di calcolo.........          n = ");
    if (state.slices.n < 1) {
      RefuseValue(console, "Valori non ammissibili: n.Strisce < 1 ");
      continue;
    }
    FitCircle(state.circle, state.slope);
    state.slices.dX = SliceWidth(state.circle, state.slope, state.slices.n);
    if (state.slices.n <= kMostSlices) return;
    RefuseValue(console, "Valori non ammissibili: n.Strisce > 6 ");
  }
}

// The circle runs above the ground at this slice. The entry that waits for Enter is typed in
// the background colour, so nothing shows of it.
void WarnCircleAboveGround(Console& console, float j) {
  console.SetColors(12);
  WriteText(console, "Sez.");
  WriteNumber(console, j);
  WriteText(console, " Attenzione il cerchio esce in aria !");
  console.SetColors(0);
  ReadText(console, "");
}

}  // namespace

void BuildSlices(Console& console, CircularAnalysis& analysis) {
  ReadSliceCount(console, analysis);
  for (float j = 1; j <= analysis.slices.n; j = NextNumber(j)) {
    BuildSliceColumn(analysis.slices, j, analysis.circle, analysis.slope);
    if (SliceAboveGround(analysis.slices, j)) WarnCircleAboveGround(console, j);
    console.SetColors(8);
  }
}

}  // namespace morv
