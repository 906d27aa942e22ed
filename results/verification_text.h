#pragma once

// The design check as the outputs show it: the factors of each combination with their
// clauses, the design k of each combination with its verdict, in text and in JSON. The same
// words for `morv check` and for both kinds of `morv search`.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "analysis/verification.h"
#include "case/section_case.h"

namespace morv {

// What the check applies, one line each, with the clauses and the notes the standard's choice
// calls for; every line starts with `indent`.
std::string VerificationHeaderText(const CaseVerification& verification,
                                   const std::string& indent);

// The table of the combinations of one surface.
std::string VerificationRowsText(const VerificationOutcome& outcome, const std::string& indent);

// "verification": standard, method, k_characteristic, k_design, gamma_R, ratio, verdict,
// the design k of every method, and the governing seismic case with both cases beside it.
nlohmann::ordered_json VerificationJson(const VerificationOutcome& outcome);

// A value written as the output writes it: the shortest text that reads back to it.
std::string ShortNumber(double value);

}  // namespace morv
