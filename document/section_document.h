#pragma once

// The calculation report of a case (`morv report`): one run of the analysis of the surfaces
// the case gives, or of the search of its critical surfaces when it gives none, set out as the
// chapters an engineer signs: the model, the method, the results and the slices of the
// critical surface. Every number is chosen and written here; the drawing module only sets the
// pages.

#include <string>

#include "drawing/calculation_report.h"

namespace morv {

struct ReportSettings {
  std::string casePath;
  std::string outputPath;
  unsigned threads = 1;
  std::string version;  // MORV's
  // The day of the cover when the case's project names none, and the PDF's date: the
  // caller's SOURCE_DATE_EPOCH or the case file's time, never the clock of a test.
  long long sourceDate = 0;
};

// Reads and analyses the case text. Throws CaseError for a wrong case, with its file,
// line and column, and for a case in which no surface can be analysed.
CalculationReport BuildCalculationReport(const std::string& text, const ReportSettings& settings);

}  // namespace morv
