#include "drawing/report_plots.h"

#include <utility>

#include "archive/archive_reader.h"
#include "console/cp437.h"
#include "core/job_header.h"
#include "drawing/analysis_drawings.h"
#include "drawing/plot_names.h"

namespace morv {

ReportPlots::ReportPlots(const DrawingModule& module, std::filesystem::path directory)
    : module_(module), directory_(std::move(directory)) {}

std::string ReportPlots::NextPathStem(const JobHeader& job, ReportKind kind) {
  ++reportsThisRun_;
  // An archive that keeps nothing to count (a device such as the null device) numbers the
  // drawings by the reports of this run.
  int ordinal = CountReports(Utf8FromCp437(job.archiveFileName));
  if (ordinal == 0) ordinal = reportsThisRun_;
  return (directory_ / PlotName(ordinal, kind)).string();
}

void ReportPlots::CircularReportWritten(const JobHeader& job, const CircularAnalysis& analysis) {
  const std::string stem = NextPathStem(job, ReportKind::Circular);
  std::string why;
  if (!module_.writeCircular(CircularDrawingOf(Utf8FromCp437(job.jobDescription), analysis), stem,
                             why))
    failures_.push_back(why);
}

void ReportPlots::GeneralReportWritten(const JobHeader& job, const SectionTable& sections) {
  const std::string stem = NextPathStem(job, ReportKind::General);
  std::string why;
  if (!module_.writeGeneral(GeneralDrawingOf(Utf8FromCp437(job.jobDescription), sections), stem,
                            why))
    failures_.push_back(why);
}

}  // namespace morv
