#pragma once

// The pieces of text that both reports write alike, so that the two reports cannot drift
// apart in them.

#include <initializer_list>
#include <string_view>

#include "archive/report_headings.h"

namespace morv {

struct JobHeader;
class ReportChannel;

void WriteLines(ReportChannel& channel, std::initializer_list<std::string_view> lines);
void WriteEmptyLines(ReportChannel& channel, int count);
// A label with the number that follows it on the same line.
void WriteLabelled(ReportChannel& channel, std::string_view label, float value);
// The heading of a numbered page, the empty lines under it, the page number and the title.
void StartPage(ReportChannel& channel, const JobHeader& job, int emptyLines, int page,
               std::string_view title);
// The cover: the page heading low on an otherwise empty page, under kCoverEmptyLines.
void WriteCover(ReportChannel& channel, const JobHeader& job);
// The coefficient of the forces, the empty line and whether the slope is stable.
void WriteCoefficientAndVerdict(ReportChannel& channel, float sumFr, float sumFs);

}  // namespace morv
