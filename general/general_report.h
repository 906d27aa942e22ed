#pragma once

#include "archive/report_headings.h"

namespace morv {

struct JobHeader;
struct SectionTable;

// Appends the full report of an accepted general-surface analysis to the archive file: the
// cover and four pages, from the table as the last pass of the iteration left it. The file
// is open only while the report is written.
void WriteGeneralReport(const JobHeader& job, const SectionTable& sections);

}  // namespace morv
