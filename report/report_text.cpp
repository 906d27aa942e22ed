#include "report/report_text.h"

#include <string>

#include "archive/report_channel.h"
#include "console/writers.h"
#include "core/constants.h"
#include "core/limit_text.h"
#include "core/real.h"
#include "core/shown_values.h"
#include "report/page_frame.h"

namespace morv {

void WriteLines(ReportChannel& channel, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) WriteLine(channel, line);
}

void WriteEmptyLines(ReportChannel& channel, int count) {
  for (int line = 0; line < count; ++line) WriteLine(channel);
}

void WriteLabelled(ReportChannel& channel, std::string_view label, float value) {
  WriteText(channel, label);
  WriteNumberLine(channel, value);
}

void StartPage(ReportChannel& channel, const JobHeader& job, int emptyLines, int page,
               std::string_view title) {
  WritePageHeading(channel, job);
  WriteEmptyLines(channel, emptyLines);
  WritePageNumber(channel, page);
  WriteLine(channel, title);
}

void WriteCover(ReportChannel& channel, const JobHeader& job) {
  WriteEmptyLines(channel, kCoverEmptyLines);
  WritePageHeading(channel, job);
  WritePageBreak(channel);
}

// The coefficient shown is cut to three decimals; the verdict compares the quotient itself.
void WriteCoefficientAndVerdict(ReportChannel& channel, float sumFr, float sumFs) {
  WriteLabelled(channel,
                "Coefficiente di stabilita' del pendio = ", ReportedCoefficient(sumFr, sumFs));
  WriteLine(channel);
  const bool stable = Divide(Ext(sumFr), sumFs) >= kAdmissibleCoefficient;
  const std::string admissible = LimitText(kAdmissibleCoefficient, 2);
  WriteLine(channel, stable ? "IL PENDIO ESAMINATO E' STABILE, C > " + admissible
                            : "IL PENDIO ESAMINATO E' INSTABILE, C < " + admissible);
}

}  // namespace morv
