#pragma once

#include "archive/report_headings.h"

namespace morv {

struct CircularAnalysis;
struct JobHeader;

enum class CircularReportPages {
  Full,            // the cover and pages 1 to 4
  DataAndResults,  // pages 3 and 4 only
};

// Appends the report of the trial circle just solved to the archive file.
void WriteCircularReport(const JobHeader& job, const CircularAnalysis& analysis,
                         CircularReportPages pages);

}  // namespace morv
