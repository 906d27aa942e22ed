#pragma once

// The design check on the dialogue's slope: the critical circle sought afresh with the design
// values of each combination, by the dialogue's own method, and its k set against gamma_R.
// `morv search` prints it and `morv report` sets it out, from the same searches.

#include <vector>

#include "analysis/verification.h"
#include "case/slope_case.h"
#include "slope_search/critical_circle.h"

namespace morv {

// The search of one combination: the case with its design values, and its critical circles.
struct DialogueDesignSearch {
  design::Combination combination;
  SearchCase found;
  SearchResult result;
};

// One search for each combination of the case's [verification], which must be given.
std::vector<DialogueDesignSearch> SearchDesignCombinations(const SearchCase& found,
                                                           const SearchSettings& settings);

VerificationOutcome DialogueVerification(const SearchCase& found, const SearchResult& result,
                                         const std::vector<DialogueDesignSearch>& design);

}  // namespace morv
