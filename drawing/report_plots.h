#pragma once

// `--plots DIR`: the drawing of every report the dialogue writes, named after the report's
// ordinal in the archive so that it can be matched with its report across runs.

#include <filesystem>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "drawing/drawing_module.h"
#include "report/report_observer.h"

namespace morv {

class ReportPlots final : public ReportObserver {
 public:
  ReportPlots(const DrawingModule& module, std::filesystem::path directory);

  void CircularReportWritten(const JobHeader& job, const CircularAnalysis& analysis) override;
  void GeneralReportWritten(const JobHeader& job, const SectionTable& sections) override;

  // What is to be told of the drawings, one line each: those that could not be made or
  // written, and those written under another name because theirs was taken. A drawing never
  // stops the dialogue: its report is already safe in the archive, and the lines are told
  // once the screen has been given back.
  const std::vector<std::string>& Messages() const { return messages_; }
  // Whether a drawing could not be written (the program then ends with 73); a drawing that
  // the data cannot make is only a warning.
  bool AnyNotWritten() const { return anyNotWritten_; }

 private:
  // The path without its ending of the drawing of the report just written, named by the
  // number of reports the archive holds now; the report counts among those of the run.
  std::string NextPathStem(const JobHeader& job, ReportKind kind);
  void Tell(DrawingOutcome outcome, const DrawingFiles& files, const std::string& stem);

  const DrawingModule& module_;
  std::filesystem::path directory_;
  int reportsThisRun_ = 0;
  std::vector<std::string> messages_;
  bool anyNotWritten_ = false;
};

}  // namespace morv
