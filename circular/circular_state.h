#pragma once

#include <string>

#include "core/circular_tables.h"

namespace morv {

// Everything the circular method keeps for a run.
struct CircularState {
  SlopeGeometry slope;
  TrialCircle circle;
  SliceTable slices;
  // The last answer to "ALTRO CERCHIO DI PROVA,S/N   "; it decides between the full and the
  // short report.
  std::string anotherCircleAnswer;
  // Set once the run's archive holds a full report. A circle refused for want of driving
  // forces writes nothing, so the next report must still be the full one with its cover.
  bool fullReportWritten = false;
};

}  // namespace morv
