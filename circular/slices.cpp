#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/circular_tables.h"
#include "core/limit_text.h"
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
      RefuseValue(console, "Valori non ammissibili: n.Strisce < 1 ", kLightRed, kDarkGrey);
      continue;
    }
    FitCircle(state.circle, state.slope);
    state.slices.dX = SliceWidth(state.circle, state.slope, state.slices.n);
    if (state.slices.n <= kMostSlices) return;
    RefuseValue(console, "Valori non ammissibili: n.Strisce > " + LimitText(kMostSlices) + " ",
                kLightRed, kDarkGrey);
  }
}

// The circle runs above the ground at this slice. The entry that waits for Enter is typed in
// the background colour, so nothing shows of it.
void WarnCircleAboveGround(Console& console, float j) {
  console.SetColors(kLightRed);
  WriteText(console, "Sez.");
  WriteNumber(console, j);
  WriteText(console, " Attenzione il cerchio esce in aria !");
  console.SetColors(kBlack);
  ReadText(console, "");
}

}  // namespace

void BuildSlices(Console& console, CircularAnalysis& analysis) {
  ReadSliceCount(console, analysis);
  for (float j = 1; j <= analysis.slices.n; j = NextNumber(j)) {
    BuildSliceColumn(analysis.slices, j, analysis.circle, analysis.slope);
    if (SliceAboveGround(analysis.slices, j)) WarnCircleAboveGround(console, j);
    console.SetColors(kDarkGrey);
  }
}

}  // namespace morv
