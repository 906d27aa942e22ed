#include <string>
#include <string_view>

#include "console/colours.h"
#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "core/bishop.h"
#include "core/constants.h"
#include "core/job_header.h"
#include "core/section_table.h"
#include "general/general.h"
#include "general/general_report.h"
#include "report/report_observer.h"
#include "system/failure.h"

namespace morv {
namespace {

constexpr int kWarningColour = kLightRed;
constexpr int kAcceptableColour = kLightGreen;
constexpr int kTextColour = kDarkGrey;

// Rows 16 to 20 under the figure: the two sums and the coefficient in its colour.
void ShowResults(Console& console, const SectionTable& t, float k, int coefficientColour) {
  WriteLine(console);
  WriteLine(console, "Risultati:");
  WriteText(console, "Forze di scorrimento..............   ");
  WriteNumberLine(console, t.sumFs);
  WriteText(console, "Forze resistenti..................   ");
  WriteNumberLine(console, t.sumFr);
  console.SetColors(coefficientColour);
  WriteText(console, "Coeff. di stabilita'..............   ");
  WriteNumberLine(console, k);
  console.SetColors(kTextColour);
}

std::string_view DivisionMessage(ZeroDivisor divisor) {
  switch (divisor) {
    case ZeroDivisor::NoStrip:
      return "Valori non ammissibili: n.Sezioni < 2 ";
    case ZeroDivisor::SameX:
      return "Valori non ammissibili: due sezioni con la stessa x ";
    case ZeroDivisor::ZeroK:
      return "Valori non ammissibili: forze resistenti nulle, k = 0 ";
    case ZeroDivisor::ZeroA:
      return "Valori non ammissibili: A = 0 in una striscia ";
    case ZeroDivisor::ZeroSumOfFs:
      return "Valori non ammissibili: forze di scorrimento nulle ";
  }
  return "Valori non ammissibili ";
}

// The pass that divided by zero has just redrawn the screen; its message stands at row 17.
void ShowDivisionByZero(Console& console, ZeroDivisor divisor) {
  WriteLine(console);
  RefuseValue(console, DivisionMessage(divisor), kWarningColour, kTextColour);
}

// The passes would repeat forever: the last one is shown, then the values of k that keep
// coming back.
void ShowCycle(Console& console, const SectionTable& t, const BishopOutcome& outcome) {
  ShowResults(console, t, outcome.kPrime, kWarningColour);
  console.SetColors(kWarningColour);
  WriteText(console, "Valori ricorrenti di k............   ");
  for (float k : outcome.cycle) WriteNumber(console, k);
  WriteLine(console);
  RefuseValue(console, "Iterazione non convergente: correggere i dati ", kWarningColour,
              kTextColour);
}

void ShowGivenUp(Console& console, const SectionTable& t, const BishopOutcome& outcome) {
  ShowResults(console, t, outcome.kPrime, kWarningColour);
  RefuseValue(
      console,
      "Iterazione interrotta dopo " + std::to_string(kMostPasses) + " passi: correggere i dati ",
      kWarningColour, kTextColour);
}

}  // namespace

void SolveBishop(Console& console, const JobHeader& job, SectionTable& t, ReportObserver& reports) {
  const BishopOutcome outcome = IterateBishop(t, job.seismicCoefficient, [&] {
    console.CheckInterrupt();
    ShowGeneralHeader(console);
  });
  switch (outcome.end) {
    case IterationEnd::Converged:
      break;
    case IterationEnd::DivisionByZero:
      ShowDivisionByZero(console, outcome.divisor);
      return;
    case IterationEnd::Cycled:
      ShowCycle(console, t, outcome);
      return;
    case IterationEnd::Capped:
      ShowGivenUp(console, t, outcome);
      return;
  }
  ShowResults(console, t, t.k, t.k < kAdmissibleCoefficient ? kWarningColour : kAcceptableColour);
  if (MeansYes(ReadText(console, "NUOVA ELABORAZIONE-CORREZIONE, S/N    "))) return;
  WriteGeneralReport(job, t);
  reports.GeneralReportWritten(job, t);
  if (MeansYes(ReadText(console, "*** ALTRA SUPERFICIE DI PROVA, S/N    "))) return;
  EndProgram();
}

}  // namespace morv
