#pragma once

// A slice's warning in the words every output uses, the check's, the search's and the
// calculation report's alike: "m_alpha = 0.153 < 0.2 nella striscia 4"; and a method's
// warnings in a few words for a table's column, where a full list of thirty faces would hide
// the k beside it.

#include <nlohmann/json.hpp>
#include <string>

#include "section/methods.h"

namespace morv {

std::string SliceWarningText(const section::SliceWarning& warning);

// The ending, where the method did not converge, then how many slices or faces carry each kind
// of warning and the first of them: "E < 0 (trazione) su 13 facce (la prima fra le strisce 1 e
// 2); m_alpha < 0.2 nella striscia 57". Empty when there is nothing to say.
std::string SliceWarningSummary(const section::MethodResult& result);

// The same counts for the JSON: [{"kind", "count", "first_slice", "summary"}], one entry to
// each kind of warning the method gave.
nlohmann::ordered_json SliceWarningCountsJson(const section::MethodResult& result);

}  // namespace morv
