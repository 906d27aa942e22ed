#include "circular/circular_steps.h"
#include "circular/fellenius_forces.h"
#include "console/console.h"
#include "console/failure.h"
#include "console/line_entry.h"
#include "console/real.h"
#include "console/writers.h"
#include "flow/constants.h"
#include "flow/run.h"
#include "report/circular_report.h"

namespace morv {

namespace {

// Rows 18 to 21 under the figure: the radius as typed and the sums cut to whole newtons.
void ShowForces(Console& console, const CircularState& state) {
  WriteText(console, "Raggio del cerchio di prova ... = ");
  WriteNumberLine(console, state.circle.R);
  WriteText(console, "Forze di scorrimento........... = ");
  WriteNumberLine(console, Store(Floor(state.slices.sumFs)));
  WriteText(console, "Forze resistenti............... = ");
  WriteNumberLine(console, Store(Floor(state.slices.sumFr)));
  WriteLine(console, "");
}

// Row 22: the coefficient in green when it reaches the admissible value, in red below it.
void ShowCoefficient(Console& console, float k) {
  console.SetColors(k >= kAdmissibleCoefficient ? 10 : 12);
  WriteText(console, "Coeff. di stabilit\x85...... = ");
  WriteNumber(console, k);
  WriteLine(console, " (C.amm = 1.3)");
  console.SetColors(8, 7);
}

}  // namespace

void SolveFellenius(Run& run) {
  Console& console = run.console;
  CircularState& state = run.circular;
  // The header stands on the screen while the forces are computed.
  console.ClearScreen();
  ShowCircularHeader(run);
  WriteLine(console, "");
  const CoefficientOutcome outcome =
      ComputeForces(state.slices, state.circle, run.job.seismicCoefficient);

  console.ClearScreen();
  ShowCircularHeader(run);
  WriteLine(console, "");
  ShowForces(console, state);
  if (outcome == CoefficientOutcome::Computed) {
    ShowCoefficient(console, state.slices.k);
    WriteCircularReport(run);
    state.fullReportWritten = true;
  } else {
    // Without driving forces there is no coefficient to show or report: the circle is
    // refused, and the user may try another.
    WarnAndWait(console, "Forze di scorrimento nulle: coefficiente non calcolabile");
    console.SetColors(8, 7);
  }

  state.anotherCircleAnswer = ReadText(console, "ALTRO CERCHIO DI PROVA,S/N   ");
  if (!MeansYes(state.anotherCircleAnswer)) EndProgram();
  console.ClearScreen();
}

}  // namespace morv
