#pragma once

// The calculation report of the dialogue's slope searched as `morv search` searches it: the
// 1988 method (Fellenius, n slices) over the circles of the b1, b2 and R ranges, its critical
// circle with the k the dialogue gives it, the lowest circles, the map of k and, when the case
// asks for it, the design check of the same circles.

#include <string>

#include "document/section_document.h"
#include "drawing/calculation_report.h"

namespace morv {

// Throws CaseError for a wrong case, and for one in which no circle is admissible.
CalculationReport BuildDialogueSlopeReport(const std::string& text, const ReportSettings& settings);

}  // namespace morv
