#include <array>
#include <string_view>

#include "console/writers.h"
#include "core/failure.h"
#include "core/job_header.h"
#include "report/report_channel.h"

// The frame that every page of both reports shares: the five-line heading, the page break
// and the page-number line.

namespace morv {

void WritePageHeading(ReportChannel& channel, const JobHeader& job) {
  WriteLine(channel, kCreditLine);
  WriteLine(channel, "PROGRAMMA:MORV/VERIFICA DI STABILITA' DEL PENDIO");
  WriteLine(channel, "");
  // The typed texts follow their labels directly and are copied byte for byte.
  WriteText(channel, "FILE:");
  WriteLine(channel, job.archiveFileName);
  WriteText(channel, "LAVORO:");
  WriteLine(channel, job.jobDescription);
}

void WritePageBreak(ReportChannel& channel) { channel.FormFeed(); }

void WritePageNumber(ReportChannel& channel, int page) {
  // The page numbers are fixed texts: a report has four pages and no more.
  static constexpr std::array<std::string_view, 4> kPageNumbers = {"pag. 1", "pag. 2", "pag. 3",
                                                                   "pag. 4"};
  if (page < 1 || page > 4) Fail(message::kIndexOutOfRange);
  TabTo(channel, 70);
  WriteLine(channel, kPageNumbers[page - 1]);
}

}  // namespace morv
