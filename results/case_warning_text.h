#pragma once

// The warnings on a case as every output gives them: a block of lines in the text, an array
// in the JSON.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "case/section_case.h"

namespace morv {

// "Avvisi sul caso:" and one line to a warning; empty without any.
std::string CaseWarningsText(const std::vector<CaseWarning>& warnings);

// [{"kind", "text"}, ...].
nlohmann::ordered_json CaseWarningsJson(const std::vector<CaseWarning>& warnings);

}  // namespace morv
