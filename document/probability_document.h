#pragma once

// The chapter of the calculation report on the probabilistic analysis of a case that has a
// [probability] table: the variables, the sampling, the figures of k and the sensitivities.

#include <string>
#include <vector>

#include "case/section_search_case.h"
#include "drawing/calculation_report.h"

namespace morv {

// Runs the case's whole analysis on `threads` threads and adds its chapter, titled `title`.
// Where the case's own values give no k, the chapter says so instead of giving figures.
void AddProbabilityChapter(const SectionSearchCase& found, unsigned threads,
                           const std::string& title, std::vector<ReportBlock>& blocks);

}  // namespace morv
