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
// calls for, the seismic action derived step by step and which check takes the case's own
// seismic action; every line starts with `indent`. `model` gives the loads, and may be null
// where the slope has none.
std::string VerificationHeaderText(const CaseVerification& verification, const std::string& indent,
                                   const section::Model* model = nullptr);

// The seismic action of a combination derived step by step, one line to a step, each with
// its clause; and the loads the seismic combination takes.
std::vector<std::string> SeismicDerivationLines(const design::SeismicAction& action);
std::vector<std::string> SeismicLoadLines(const design::Combination& combination,
                                          const section::Model* model);

// The one line every command ends with: "Verifica di progetto NTC2018: NON VERIFICATA
// (k_d/gamma_R minimo 0.990: sismica, kv verso l'alto, cerchi)".
std::string DesignVerdictLine(const DesignVerdict& verdict);

// The summary table, every combination by every kind, the governing row marked, then the
// verdict's line.
std::string DesignVerdictText(const DesignVerdict& verdict, const std::string& indent);

// "design_verdict": {"standard", "verdict", "least_ratio", "governing": {...}, "rows": [...]}.
nlohmann::ordered_json DesignVerdictJson(const DesignVerdict& verdict);

// The table of the combinations of one surface.
std::string VerificationRowsText(const VerificationOutcome& outcome, const std::string& indent);

// "verification": standard, method, k_characteristic, k_design, gamma_R, ratio, verdict,
// the design k of every method, and the governing seismic case with both cases beside it.
nlohmann::ordered_json VerificationJson(const VerificationOutcome& outcome);

// A value written as the output writes it: the shortest text that reads back to it.
std::string ShortNumber(double value);

}  // namespace morv
