#include "drawing/report_plots.h"

#include <utility>

#include "archive/archive_reader.h"
#include "core/job_header.h"
#include "drawing/analysis_drawings.h"
#include "drawing/plot_names.h"
#include "text/cp437.h"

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

void ReportPlots::Tell(DrawingOutcome outcome, const DrawingFiles& files, const std::string& stem) {
  const std::string name = std::filesystem::path(stem).filename().string();
  switch (outcome) {
    case DrawingOutcome::Written:
      if (files.pathStem != stem)
        messages_.push_back("i disegni " + name + " esistono gia': questo e' scritto come " +
                            files.pathStem + ".svg e .png");
      return;
    case DrawingOutcome::NotDrawable:
      messages_.push_back("disegno " + name + " non fatto: " + files.why);
      return;
    case DrawingOutcome::NotWritten:
      anyNotWritten_ = true;
      messages_.push_back("disegno non scritto: " + files.why);
      return;
  }
}

void ReportPlots::CircularReportWritten(const JobHeader& job, const CircularAnalysis& analysis) {
  const std::string stem = NextPathStem(job, ReportKind::Circular);
  // A drawing already there, of an earlier run or of another archive, is never replaced.
  DrawingFiles files{stem, ExistingOutput::Keep, {}};
  const DrawingOutcome outcome =
      module_.drawCircular(CircularDrawingOf(Utf8FromCp437(job.jobDescription), analysis), files);
  Tell(outcome, files, stem);
}

void ReportPlots::GeneralReportWritten(const JobHeader& job, const SectionTable& sections) {
  const std::string stem = NextPathStem(job, ReportKind::General);
  DrawingFiles files{stem, ExistingOutput::Keep, {}};
  const DrawingOutcome outcome =
      module_.drawGeneral(GeneralDrawingOf(Utf8FromCp437(job.jobDescription), sections), files);
  Tell(outcome, files, stem);
}

}  // namespace morv
