#pragma once

#include <string_view>

// The frame that every page of both reports shares: the five-line heading, the page break
// and the page-number line. The archive reader finds the pages by these same texts.

namespace morv {

struct JobHeader;
class ReportChannel;

// The second line of every heading, under the credit line.
inline constexpr std::string_view kReportProgramLine =
    "PROGRAMMA:MORV/VERIFICA DI STABILITA' DEL PENDIO";
// The labels that the typed archive name and job description follow directly.
inline constexpr std::string_view kFileLabel = "FILE:";
inline constexpr std::string_view kJobLabel = "LAVORO:";
// The page-number line is this label and one digit: a report has four pages and no more.
inline constexpr std::string_view kPageNumberLabel = "pag. ";
inline constexpr int kReportPages = 4;
// The heading: the credit line, the program line, an empty line, the file and the job.
inline constexpr int kPageHeadingLines = 5;

void WritePageHeading(ReportChannel& channel, const JobHeader& job);
void WritePageBreak(ReportChannel& channel);
void WritePageNumber(ReportChannel& channel, int page);

}  // namespace morv
