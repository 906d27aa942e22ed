#pragma once

// The design check of one surface: its design model in each combination of the case, sliced
// with the case's slices and analysed by every method of the case and the verification's own.
// The check's, the search's and the calculation report's outputs all show this one outcome.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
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

// The verdict of the whole check: every combination on every kind of surface searched or
// every surface given, the governing one of least k_d/gamma_R, and the verdict that every
// output gives.
struct VerdictRow {
  std::string surface;     // "cerchi", "superfici non circolari", "superficie 2"
  std::string surfaceKey;  // "circle", "polyline", "surface-2"
  std::string combination;
  design::CombinationKind kind = design::CombinationKind::Static;
  std::optional<double> kDesign;  // empty where no finite positive k was found
  double gammaR = 1;
  std::optional<double> ratio;
};

struct DesignVerdict {
  design::Standard standard = design::Standard::None;
  std::vector<VerdictRow> rows;
  // The row that decides: the first without a k, or the one of least ratio.
  std::optional<std::size_t> governing;
  bool verified = false;
};

struct LabelledOutcome {
  std::string surface, surfaceKey;
  const VerificationOutcome* outcome = nullptr;
};

DesignVerdict SummariseVerdict(const std::vector<LabelledOutcome>& outcomes);

// "VERIFICATA" or "NON VERIFICATA", the same word in every output.
std::string_view DesignVerdictWord(const DesignVerdict& verdict);

// The name of a combination as every table shows it.
std::string CombinationName(const design::Combination& combination);

}  // namespace morv
