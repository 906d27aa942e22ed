#include "report/page_frame.h"

#include <string_view>

#include "archive/report_channel.h"
#include "console/writers.h"
#include "core/failure.h"
#include "core/job_header.h"

namespace morv {

void WritePageHeading(ReportChannel& channel, const JobHeader& job) {
  WriteLine(channel, kCreditLine);
  WriteLine(channel, kReportProgramLine);
  WriteLine(channel, "");
  // The typed texts follow their labels directly and are copied byte for byte.
  WriteText(channel, kFileLabel);
  WriteLine(channel, job.archiveFileName);
  WriteText(channel, kJobLabel);
  WriteLine(channel, job.jobDescription);
}

void WritePageBreak(ReportChannel& channel) { channel.FormFeed(); }

void WritePageNumber(ReportChannel& channel, int page) {
  if (page < 1 || page > kReportPages) Fail(message::kIndexOutOfRange);
  const char digit = static_cast<char>('0' + page);
  TabTo(channel, 70);
  WriteText(channel, kPageNumberLabel);
  WriteLine(channel, std::string_view(&digit, 1));
}

}  // namespace morv
