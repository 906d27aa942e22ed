#pragma once

// The design check of a slope: which combinations a request asks for, the design values of a
// cross-section or of the dialogue's slope in each of them, and the verdict on the design k.
// It computes no k itself: the caller analyses or searches the design model of each
// combination with the engine and hands the k back to Judge.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "design/partial_factors.h"
#include "design/seismic_action.h"
#include "design/verification_error.h"
#include "section/model.h"

namespace morv::design {

// The [verification] table of a case.
struct VerificationRequest {
  Standard standard = Standard::None;
  Work work = Work::Excavation;
  std::optional<double> margin;  // the designer's margin of a natural slope
  std::optional<SeismicRequest> seismic;
};

// Throws VerificationError for a standard key MORV does not check yet, with the reason:
// Design Approach 2 and any other key.
Standard StandardOrRefusal(const std::string& key);

enum class CombinationKind {
  Static,
  SeismicDown,  // kv downwards (+), adding to the weight
  SeismicUp,    // kv upwards (-)
  // The dialogue's slope: its method has no vertical force, so its one seismic case takes
  // kh alone.
  SeismicHorizontal,
};

// The quasi-permanent share of a variable load that the seismic combination keeps, given as
// it is or by the category of use it was taken from ("F", "neve" ...).
struct LoadShare {
  std::optional<double> psi2;
  std::string category;
};

// One combination to analyse: the factors of its design values, its seismic coefficients and
// the resistance factor its design k is compared with.
struct Combination {
  CombinationKind kind = CombinationKind::Static;
  FactorSet factors;  // unit factors in the seismic combinations
  double gammaR = 1;
  std::string_view resistanceClause;
  double kh = 0, kv = 0;  // the seismic combinations' coefficients, 0 in the static one
  double betaS = 0;
  // The seismic combinations: how their coefficients were derived, and whether the loads'
  // masses (G1 + G2 + psi2 Q) take them.
  std::optional<SeismicAction> action;
  std::vector<LoadShare> loadShares;      // by load, in the seismic combinations
  std::vector<LoadShare> lineLoadShares;  // by line load, likewise
};

// The combinations of a request: the static one first, then, when asked, the seismic ones
// with kv downwards and upwards. `required` is the analysis's required factor, which the
// standard "none" compares with. Throws VerificationError for a natural slope of the NTC
// without a margin, a margin given where the standard fixes the factor, a seismic case of a
// standard MORV does not check it for, a natural slope's seismic case without beta_s, or ag,
// S or beta_s out of range.
std::vector<Combination> CombinationsFor(const VerificationRequest& request, double required);

// The combinations of the dialogue's slope: the static one and, when asked, one seismic case
// with kh alone, since the 1988 method has no vertical seismic force to take kv.
std::vector<Combination> DialogueSlopeCombinations(std::vector<Combination> combinations);

// The design values of a cross-section in a combination: tan(phi'), c' and cu divided, the
// unit weights multiplied by their factor, each load multiplied by the factor of its kind and
// of whether it helps. A seismic combination takes G1 + G2 + psi2 Q as loads, its kh and kv in
// place of the case's, on the loads' masses too unless the request says otherwise; the
// static combination of a standard has no seismic force, the plain check ("none") keeps the
// case's own.
section::Model DesignModel(const section::Model& characteristic, const Combination& combination);

// The friction angle whose tangent is tan(phi) / factor, in degrees.
double DesignFrictionDegrees(double phiDegrees, double factor);

// The dialogue's slope in a combination, as the single-precision values the dialogue holds:
// f' and c by the material factors (the unit weight's factor is 1 in every set), and C, the
// dialogue's one seismic coefficient, replaced by kh in a seismic combination. The dialogue
// has no vertical seismic force, so kv is not carried into its arithmetic.
struct DialogueSlopeDesign {
  float fPrime = 0;
  float c = 0;
  float C = 0;
};
DialogueSlopeDesign DesignDialogueSlope(float fPrime, float c, float C,
                                        const Combination& combination);

struct Verdict {
  double kDesign = 0;
  double gammaR = 1;
  double ratio = 0;  // kDesign / gammaR
  bool verified = false;
};

// A design k equal to the resistance factor satisfies it.
Verdict Judge(double kDesign, double gammaR);

// "VERIFICATA" or "NON VERIFICATA".
std::string_view VerdictText(const Verdict& verdict);

// "statica", "sismica, kv verso il basso", "sismica, kv verso l'alto", "sismica, solo kh".
std::string_view CombinationTitle(CombinationKind kind);

}  // namespace morv::design
