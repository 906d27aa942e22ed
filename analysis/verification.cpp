#include "analysis/verification.h"

#include <algorithm>
#include <cmath>

namespace morv {

namespace {

using design::CombinationKind;
using namespace section;

// The verification's method: the one the case names, Bishop's otherwise, the method most
// designers hand in for circles.
Method VerificationMethod(const CaseVerification& verification) {
  return verification.method.value_or(Method::Bishop);
}

// The methods analysed on each design model: the case's, and the verification's if the case
// leaves it out.
std::vector<Method> DesignMethods(const SectionCase& found) {
  std::vector<Method> methods = found.methods;
  const Method chosen = VerificationMethod(*found.verification);
  if (std::find(methods.begin(), methods.end(), chosen) == methods.end()) methods.push_back(chosen);
  return methods;
}

std::optional<double> KOf(const std::vector<MethodResult>& results, Method method) {
  for (const MethodResult& result : results)
    if (result.method == method) return result.k;
  return std::nullopt;
}

}  // namespace

bool IsSeismic(const design::Combination& combination) {
  return combination.kind != CombinationKind::Static;
}

std::optional<std::size_t> GoverningSeismic(const VerificationOutcome& outcome) {
  std::optional<std::size_t> governing;
  for (std::size_t i = 0; i < outcome.combinations.size(); ++i) {
    const CombinationOutcome& c = outcome.combinations[i];
    if (!IsSeismic(c.combination) || !c.kDesign) continue;
    const double ratio = *c.kDesign / c.combination.gammaR;
    const CombinationOutcome* best = governing ? &outcome.combinations[*governing] : nullptr;
    if (best == nullptr || ratio < *best->kDesign / best->combination.gammaR) governing = i;
  }
  return governing;
}

// Each combination's design model of the surface, sliced with the case's slices.
VerificationOutcome VerifySurface(const SectionCase& found, const Surface& surface) {
  const CaseVerification& verification = *found.verification;
  const Method chosen = VerificationMethod(verification);
  VerificationOutcome outcome;
  outcome.request = verification.request;
  SlicedSurface sliced;
  if (SliceSurface(found.model, surface, found.slices, sliced) == SlicingStatus::Sliced)
    outcome.kCharacteristic = Solve(chosen, sliced).k;
  // The count the slicing gave, which the edges on every vertex and crossing may raise.
  outcome.methodKey = std::string(MethodKey(chosen));
  outcome.methodTitle = MethodTitle(chosen, found.model.fx) + ", " +
                        std::to_string(sliced.slices.size()) + " strisce";
  const std::vector<Method> methods = DesignMethods(found);
  for (const design::Combination& combination : verification.combinations) {
    CombinationOutcome entry;
    entry.combination = combination;
    const Model model = design::DesignModel(found.model, combination);
    if (SliceSurface(model, surface, found.slices, sliced) == SlicingStatus::Sliced) {
      for (const Method method : methods) entry.methods.push_back(Solve(method, sliced));
      entry.kDesign = KOf(entry.methods, chosen);
    }
    outcome.combinations.push_back(std::move(entry));
  }
  return outcome;
}

namespace {

bool Usable(const std::optional<double>& k) { return k && std::isfinite(*k) && *k > 0; }

}  // namespace

std::string CombinationName(const design::Combination& combination) {
  if (IsSeismic(combination)) return std::string(design::CombinationTitle(combination.kind));
  return "statica, " + std::string(combination.factors.combination);
}

DesignVerdict SummariseVerdict(const std::vector<LabelledOutcome>& outcomes) {
  DesignVerdict verdict;
  for (const LabelledOutcome& labelled : outcomes) {
    if (labelled.outcome == nullptr) continue;
    verdict.standard = labelled.outcome->request.standard;
    for (const CombinationOutcome& c : labelled.outcome->combinations) {
      VerdictRow row;
      row.surface = labelled.surface;
      row.surfaceKey = labelled.surfaceKey;
      row.combination = CombinationName(c.combination);
      row.kind = c.combination.kind;
      row.gammaR = c.combination.gammaR;
      if (Usable(c.kDesign)) {
        row.kDesign = c.kDesign;
        row.ratio = design::Judge(*c.kDesign, c.combination.gammaR).ratio;
      }
      verdict.rows.push_back(std::move(row));
    }
  }
  // A combination without a design k cannot be shown safe: it decides, and fails.
  for (std::size_t i = 0; i < verdict.rows.size(); ++i) {
    const VerdictRow& row = verdict.rows[i];
    if (!row.ratio) {
      verdict.governing = i;
      verdict.verified = false;
      return verdict;
    }
    if (!verdict.governing || *row.ratio < *verdict.rows[*verdict.governing].ratio)
      verdict.governing = i;
  }
  verdict.verified = verdict.governing && *verdict.rows[*verdict.governing].ratio >= 1;
  return verdict;
}

std::string_view DesignVerdictWord(const DesignVerdict& verdict) {
  return verdict.verified ? "VERIFICATA" : "NON VERIFICATA";
}

}  // namespace morv
