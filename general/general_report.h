#pragma once

#include <string_view>

namespace morv {

struct JobHeader;
struct SectionTable;

// The title of page 3, by which the archive reader tells a general-surface report.
inline constexpr std::string_view kGeneralDataTitle = "D A T I   D I   C A L C O L O";

// Appends the full report of an accepted general-surface analysis to the archive file: the
// cover and four pages, from the table as the last pass of the iteration left it. The file
// is open only while the report is written.
void WriteGeneralReport(const JobHeader& job, const SectionTable& sections);

}  // namespace morv
