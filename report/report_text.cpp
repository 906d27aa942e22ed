#include "report/report_text.h"

#include "console/writers.h"
#include "core/constants.h"
#include "core/real.h"
#include "report/report_channel.h"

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
  WriteEmptyLines(channel, 20);
  WritePageHeading(channel, job);
  WritePageBreak(channel);
}

// The coefficient is cut to three decimals, so a value just under the admissible one never
// reads as reaching it; the verdict compares the quotient itself.
void WriteCoefficientAndVerdict(ReportChannel& channel, float sumFr, float sumFs) {
  const float coefficient = Store(Floor(Divide(1000 * Ext(sumFr), sumFs)) / 1000);
  WriteLabelled(channel, "Coefficiente di stabilita' del pendio = ", coefficient);
  WriteLine(channel);
  const bool stable = Divide(Ext(sumFr), sumFs) >= kAdmissibleCoefficient;
  WriteLine(channel, stable ? "IL PENDIO ESAMINATO E' STABILE, C > 1.30"
                            : "IL PENDIO ESAMINATO E' INSTABILE, C < 1.30");
}

}  // namespace morv
