#include "circular/circular_report.h"
#include "circular/circular_state.h"
#include "circular/circular_steps.h"
#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/constants.h"
#include "core/fellenius_forces.h"
#include "core/job_header.h"
#include "core/limit_text.h"
#include "core/shown_values.h"
#include "report/report_observer.h"
#include "system/failure.h"

namespace morv {

namespace {

// Rows 18 to 21 under the figure: the radius as typed and the sums cut to whole newtons.
void ShowForces(Console& console, const CircularState& state) {
  WriteText(console, "Raggio del cerchio di prova ... = ");
  WriteNumberLine(console, state.circle.R);
  WriteText(console, "Forze di scorrimento........... = ");
  WriteNumberLine(console, ShownWholeForce(state.slices.sumFs));
  WriteText(console, "Forze resistenti............... = ");
  WriteNumberLine(console, ShownWholeForce(state.slices.sumFr));
  WriteLine(console, "");
}

// Row 22: the coefficient in green when it reaches the admissible value, in red below it.
void ShowCoefficient(Console& console, float k) {
  console.SetColors(k >= kAdmissibleCoefficient ? kLightGreen : kLightRed);
  WriteText(console, "Coeff. di stabilit\x85...... = ");
  WriteNumber(console, k);
  WriteLine(console, " (C.amm = " + LimitText(kAdmissibleCoefficient, 1) + ")");
  console.SetColors(kDarkGrey, kLightGrey);
}

}  // namespace

CircularReportPages NextReportPages(const CircularState& state) {
  const bool afterAnotherCircle = MeansYes(state.anotherCircleAnswer);
  return afterAnotherCircle && state.fullReportWritten ? CircularReportPages::DataAndResults
                                                       : CircularReportPages::Full;
}

void SolveFellenius(Console& console, const JobHeader& job, CircularState& state,
                    ReportObserver& reports) {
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
    reports.CircularReportWritten(job, state);
  } else {
    // Without driving forces there is no coefficient to show or report: the circle is
    // refused, and the user may try another.
    WarnAndWait(console, "Forze di scorrimento nulle: coefficiente non calcolabile", kLightRed,
                kDarkGrey);
    console.SetColors(kDarkGrey, kLightGrey);
  }

  state.anotherCircleAnswer = ReadText(console, "ALTRO CERCHIO DI PROVA,S/N   ");
  if (!MeansYes(state.anotherCircleAnswer)) EndProgram();
  console.ClearScreen();
}

}  // namespace morv
