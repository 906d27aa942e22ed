#include "circular/circular_report.h"
#include "circular/circular_state.h"
#include "circular/circular_steps.h"
#include "console/console.h"
#include "console/failure.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/constants.h"
#include "core/fellenius_forces.h"
#include "core/job_header.h"
#include "core/real.h"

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

CircularReportPages NextReportPages(const CircularState& state) {
  const bool afterAnotherCircle = MeansYes(state.anotherCircleAnswer);
  return afterAnotherCircle && state.fullReportWritten ? CircularReportPages::DataAndResults
                                                       : CircularReportPages::Full;
}

void SolveFellenius(Console& console, const JobHeader& job, CircularState& state) {
  // The header stands on the screen while the forces are computed.
  console.ClearScreen();
  ShowCircularHeader(console);
  WriteLine(console, "");
  const CoefficientOutcome outcome =
      ComputeForces(state.slices, state.circle, job.seismicCoefficient);

  console.ClearScreen();
  ShowCircularHeader(console);
  WriteLine(console, "");
  ShowForces(console, state);
  if (outcome == CoefficientOutcome::Computed) {
    ShowCoefficient(console, state.slices.k);
    WriteCircularReport(job, state, NextReportPages(state));
    state.fullReportWritten = true;
  } else {
    // Without driving forces there is no coefficient to show or report: the circle is
    // refused, and the user may try another.
    RefuseValue(console, "Forze di scorrimento nulle: coefficiente non calcolabile");
    console.SetColors(8, 7);
  }

  state.anotherCircleAnswer = ReadText(console, "ALTRO CERCHIO DI PROVA,S/N   ");
  if (!MeansYes(state.anotherCircleAnswer)) EndProgram();
  console.ClearScreen();
}

}  // namespace morv
