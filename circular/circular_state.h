#pragma once

#include <string>

#include "circular/circular_report.h"
#include "core/circular_tables.h"

namespace morv {

// Everything the circular method keeps for a run: the trial circle with its slope and slices,
// and what the dialogue remembers of the circles before it.
struct CircularState : CircularAnalysis {
  // The last answer to "ALTRO CERCHIO DI PROVA,S/N   "; it decides between the full and the
  // short report.
  std::string anotherCircleAnswer;
  // Set once the run's archive holds a full report. A circle refused for want of driving
  // forces writes nothing, so the next report must still be the full one with its cover.
  bool fullReportWritten = false;
};

// The pages the next report of the run needs: the full report for the first one, pages 3
// and 4 after a "yes" to another circle.
CircularReportPages NextReportPages(const CircularState& state);

}  // namespace morv
