#pragma once

// What a search on a cross-section prints: a text for the engineer, or one JSON object; and
// the slices of the critical surfaces as CSV.

#include <string>

#include "search/section_search.h"

namespace morv {

std::string SectionSearchText(const SectionSearchCase& found, const SectionSearchOutcome& outcome);
std::string SectionSearchJson(const SectionSearchCase& found, const SectionSearchOutcome& outcome);
// One row per slice of the critical surface of each kind, by the ranking method.
std::string CriticalSlicesCsv(const SectionSearchCase& found, const SectionSearchOutcome& outcome);

}  // namespace morv
