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
// calls for, the seismic action derived step by step and which check takes the case's own
// seismic action; every line starts with `indent`. `model` gives the loads' psi2, and may be
// null where the slope has no loads.
std::string VerificationHeaderText(const CaseVerification& verification,
                                   const std::string& indent,
                                   const section::Model* model = nullptr);

// The seismic action of a combination derived step by step, one line to a step, each with
// its clause; and the loads the seismic combination takes.
std::vector<std::string> SeismicDerivationLines(const design::SeismicAction& action);
std::vector<std::string> SeismicLoadLines(const design::Combination& combination,
                                          const section::Model* model);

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

// The one line every command ends with: "Verifica di progetto NTC2018: NON VERIFICATA
// (k_d/gamma_R minimo 0.990: sismica, kv verso l'alto, cerchi)".
std::string DesignVerdictLine(const DesignVerdict& verdict);

// The summary table, every combination by every kind, the governing row marked, then the
// verdict's line.
std::string DesignVerdictText(const DesignVerdict& verdict, const std::string& indent);

// "design_verdict": {"standard", "verdict", "least_ratio", "governing": {...}, "rows": [...]}.
nlohmann::ordered_json DesignVerdictJson(const DesignVerdict& verdict);

// The name of a combination as every table shows it.
std::string CombinationName(const design::Combination& combination);

// The table of the combinations of one surface.
std::string VerificationRowsText(const VerificationOutcome& outcome, const std::string& indent);

// "verification": standard, method, k_characteristic, k_design, gamma_R, ratio, verdict,
// the design k of every method, and the governing seismic case with both cases beside it.
nlohmann::ordered_json VerificationJson(const VerificationOutcome& outcome);

// A value written as the output writes it: the shortest text that reads back to it.
std::string ShortNumber(double value);

}  // namespace morv
