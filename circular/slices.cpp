#include "circular/circular_steps.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "flow/run.h"

namespace morv {

namespace {

// Six slices between the seven sections the program is limited to.
constexpr float kMostSlices = 6;

// n, asked again below 1 (no slice, or no width at all) and above 6; the circle and the
// width are computed before the upper limit is checked.
void ReadSliceCount(Run& run) {
  Console& console = run.console;
  CircularState& state = run.circular;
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

void BuildSlices(Run& run) {
  ReadSliceCount(run);
  CircularState& state = run.circular;
  for (float j = 1; j <= state.slices.n; j = NextNumber(j)) {
    BuildSliceColumn(state.slices, j, state.circle, state.slope);
    if (state.slices.z[Slot(j)] < 0) WarnCircleAboveGround(run.console, j);
    run.console.SetColors(8);
  }
}

}  // namespace morv
