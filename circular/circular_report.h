#pragma once

#include <string_view>

namespace morv {

struct CircularAnalysis;
struct JobHeader;

// The title of page 3, by which the archive reader tells a circular report.
inline constexpr std::string_view kCircularDataTitle = "D A T I   D E L   C A L C O L O";

enum class CircularReportPages {
  Full,            // the cover and pages 1 to 4
  DataAndResults,  // pages 3 and 4 only
};

// Appends the report of the trial circle just solved to the archive file.
void WriteCircularReport(const JobHeader& job, const CircularAnalysis& analysis,
                         CircularReportPages pages);

}  // namespace morv
