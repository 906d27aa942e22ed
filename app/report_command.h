#pragma once

// `morv report CASE.toml -o OUT.pdf [--threads N]`: the calculation report of a case as a PDF.

#include <string>

namespace morv {

struct ReportRequest {
  std::string casePath;
  std::string outputPath;
  unsigned threads = 0;  // 0: one for each core
};

// Returns the exit code.
int RunReportCommand(const ReportRequest& request);

}  // namespace morv
