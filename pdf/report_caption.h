#pragma once

// The words under a report's drawing in the PDF: which trial surface it is, with the values
// that define it, read back from the report's own pages so that the caption says exactly what
// the report says.

#include <string>
#include <vector>

#include "archive/archive_reader.h"

namespace morv {

struct ReportCaption {
  std::string first;   // such as "Cerchio di prova 1: b1 = 2, b2 = 3, R = 12"
  std::string second;  // the circle's centre, or the extent of the sections; may be empty
};

// The captions of every report of the archive, in order. A circle is numbered within its run:
// a full report starts the count again, each further circle's short report adds one; a general
// surface is numbered among the reports of the same job that follow one another.
std::vector<ReportCaption> ReportCaptions(const Archive& archive);

// The value written after "NAME = " on one of the report's pages, as a number would be typed
// (".07" as "0.07"); empty when no page holds it.
std::string ReportValue(const ArchiveReport& report, const std::string& name);

}  // namespace morv
