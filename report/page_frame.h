#pragma once

#include "archive/report_headings.h"

// The frame that every page of both reports shares: the five-line heading, the page break
// and the page-number line. The archive reader finds the pages by these same texts.

namespace morv {

struct JobHeader;
class ReportChannel;

void WritePageHeading(ReportChannel& channel, const JobHeader& job);
void WritePageBreak(ReportChannel& channel);
void WritePageNumber(ReportChannel& channel, int page);

}  // namespace morv
