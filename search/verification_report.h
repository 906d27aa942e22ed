#pragma once

// The design check as the outputs show it: the factors of each combination with their
// clauses, the design k of each combination with its verdict, in text and in JSON. The same
// words for `morv check` and for both kinds of `morv search`.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "section/section.h"
#include "section_case/case_file.h"

namespace morv {

// One combination analysed: the design k of the verification's method and, beside it, what
// every method of the case gave on the same design model.
struct CombinationOutcome {
  design::Combination combination;
  std::optional<double> kDesign;
  std::vector<section::MethodResult> methods;
  // In a search, the design critical surface of this combination.
  std::optional<section::Surface> surface;
};

struct VerificationOutcome {
  design::VerificationRequest request;
  std::string methodKey;    // "bishop", ..., as the JSON names it
  std::string methodTitle;  // the method of the verification, as the output names it
  std::optional<double> kCharacteristic;
  std::vector<CombinationOutcome> combinations;  // the static one first
};

// The surface of a case verified in each of its combinations: its design model sliced with
// the case's slices and analysed by every method of the case and the verification's own.
// The case must ask for a verification.
VerificationOutcome VerifySurface(const SectionCase& found, const section::Surface& surface);

// The seismic combination that governs: the least design k over gamma_R; empty without a
// seismic case or without any seismic k.
std::optional<std::size_t> GoverningSeismic(const VerificationOutcome& outcome);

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
