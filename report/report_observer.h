#pragma once

namespace morv {

struct CircularAnalysis;
struct JobHeader;
struct SectionTable;

// Told after each report has gone whole into the archive, with the values it was written
// from. The programs above the dialogue listen here (the drawings of every report), so that
// the dialogue needs to know nothing of them; by default nobody listens.
class ReportObserver {
 public:
  virtual ~ReportObserver() = default;
  virtual void CircularReportWritten(const JobHeader& job, const CircularAnalysis& analysis) {
    (void)job;
    (void)analysis;
  }
  virtual void GeneralReportWritten(const JobHeader& job, const SectionTable& sections) {
    (void)job;
    (void)sections;
  }
};

}  // namespace morv
