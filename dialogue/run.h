#pragma once

#include "circular/circular_state.h"
#include "core/job_header.h"
#include "core/section_table.h"
#include "report/report_observer.h"

namespace morv {

class Console;

// Everything one run of the program holds, from the title screen to its end. A run starts
// from a fresh record, every value zero, so that many runs can follow in one process.
struct Run {
  explicit Run(Console& screen) : console(screen) {}
  Console& console;
  JobHeader job;
  CircularState circular;
  SectionTable sections;
  // Told of every report the run writes; nobody when null.
  ReportObserver* reportObserver = nullptr;
};

}  // namespace morv
