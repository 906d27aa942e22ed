#pragma once

// The design check of one surface: its design model in each combination of the case, sliced
// with the case's slices and analysed by every method of the case and the verification's own.
// The check's, the search's and the calculation report's outputs all show this one outcome.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "case/section_case.h"
#include "section/section.h"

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

// A combination with a seismic action, horizontal or vertical.
bool IsSeismic(const design::Combination& combination);

}  // namespace morv
