#pragma once

#include <string_view>

// The texts by which every page of a report opens, and the titles that tell the two reports
// apart. The report writers write them and the archive reader finds the pages and the reports
// by them, so both take them from here and cannot drift apart.

namespace morv {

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
// The cover: the page heading low on an otherwise empty page, under this many empty lines.
inline constexpr int kCoverEmptyLines = 20;

// The title of page 3, by which the archive reader tells a circular report.
inline constexpr std::string_view kCircularDataTitle = "D A T I   D E L   C A L C O L O";
// The title of page 3, by which the archive reader tells a general-surface report.
inline constexpr std::string_view kGeneralDataTitle = "D A T I   D I   C A L C O L O";

}  // namespace morv
