#pragma once

// The warnings that only the surfaces analysed can give: a water line that wets none of them,
// and a load declared unfavourable whose factoring raises the design k. Each is said with its
// place in the file and its likely cause, beside the reader's own warnings.

#include <vector>

#include "analysis/verification.h"
#include "case/section_case.h"
#include "section/section.h"

namespace morv {

// `surfaces` are those the case's verdicts rest on: the given ones, or the critical ones of a
// search; `designSurfaces` those of the static design combination, where the check has one
// (the same as `surfaces` for a check, each kind's design critical surface for a search).
std::vector<CaseWarning> AnalysisWarnings(const SectionCase& found,
                                          const std::vector<section::Surface>& surfaces,
                                          const std::vector<section::Surface>& designSurfaces);

// The reader's warnings and the analysis's, in that order.
std::vector<CaseWarning> AllWarnings(const SectionCase& found,
                                     const std::vector<section::Surface>& surfaces,
                                     const std::vector<section::Surface>& designSurfaces);

}  // namespace morv
