#pragma once

// `--plots DIR`: the drawing of every report the dialogue writes, named after the report's
// ordinal in the archive so that it can be matched with its report across runs.

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "drawing/drawing.h"
#include "report/report_observer.h"

namespace morv {

class ReportPlots final : public ReportObserver {
 public:
  ReportPlots(const DrawingModule& module, std::filesystem::path directory);

  void CircularReportWritten(const JobHeader& job, const CircularAnalysis& analysis) override;
  void GeneralReportWritten(const JobHeader& job, const SectionTable& sections) override;

  // The drawings that could not be written, one reason each. A drawing never stops the
  // dialogue: its report is already safe in the archive, and the reasons are told once the
  // screen has been given back.
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  // The path without its ending of the drawing of the report just written, named by the
  // number of reports the archive holds now; the report counts among those of the run.
  std::string NextPathStem(const JobHeader& job, ReportKind kind);

  const DrawingModule& module_;
  std::filesystem::path directory_;
  int reportsThisRun_ = 0;
  std::vector<std::string> failures_;
};

}  // namespace morv
