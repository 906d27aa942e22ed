#include "search/verification_report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "console/fixed_text.h"

namespace morv {

namespace {

using Json = nlohmann::ordered_json;
using design::CombinationKind;
using namespace section;

std::string PaddedRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string ActionText(const char* name, double unfavourable, double favourable) {
  return std::string(name) + " x " + ShortNumber(unfavourable) + " (favorevoli x " +
         ShortNumber(favourable) + ")";
}

bool IsSeismic(const design::Combination& combination) {
  return combination.kind != CombinationKind::Static;
}

std::string CombinationName(const design::Combination& combination) {
  if (IsSeismic(combination)) return std::string(design::CombinationTitle(combination.kind));
  return "statica, " + std::string(combination.factors.combination);
}

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

Json SurfaceJson(const section::Surface& surface) {
  if (const section::Circle* circle = std::get_if<section::Circle>(&surface))
    return {{"type", "circle"},
            {"centre", {circle->centre.x, circle->centre.z}},
            {"radius", circle->radius}};
  Json points = Json::array();
  for (const section::Point& p : std::get<section::PolylineSurface>(surface).points)
    points.push_back({p.x, p.z});
  return {{"type", "polyline"}, {"points", points}};
}

Json SeismicJson(const CombinationOutcome& outcome) {
  const design::Combination& combination = outcome.combination;
  Json json = {{"combination", design::CombinationTitle(combination.kind)},
               {"kh", combination.kh},
               {"kv", combination.kv},
               {"beta_s", combination.betaS},
               {"k_design", OptionalNumber(outcome.kDesign)},
               {"gamma_R", combination.gammaR}};
  if (outcome.kDesign) {
    const design::Verdict verdict = design::Judge(*outcome.kDesign, combination.gammaR);
    json["ratio"] = verdict.ratio;
    json["verdict"] = design::VerdictText(verdict);
  } else {
    json["ratio"] = nullptr;
    json["verdict"] = nullptr;
  }
  if (outcome.surface) json["design_surface"] = SurfaceJson(*outcome.surface);
  return json;
}

Json MethodsJson(const CombinationOutcome& outcome) {
  Json json = Json::object();
  for (const section::MethodResult& result : outcome.methods)
    json[std::string(section::MethodKey(result.method))] = OptionalNumber(result.k);
  return json;
}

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

std::string ShortNumber(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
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

std::string VerificationHeaderText(const CaseVerification& verification,
                                   const std::string& indent) {
  const design::VerificationRequest& request = verification.request;
  std::string text = indent + "Verifica di progetto: " +
                     std::string(design::StandardTitle(request.standard));
  if (request.standard == design::Standard::NTC2018)
    text += ", " + std::string(design::WorkKey(request.work));
  text += "\n";
  for (const design::Combination& combination : verification.combinations) {
    const design::FactorSet& f = combination.factors;
    if (!IsSeismic(combination)) {
      if (request.standard == design::Standard::None) {
        text += indent + "  combinazione statica: valori caratteristici, k richiesto " +
                ShortNumber(combination.gammaR) + " ([analysis] required)\n";
        continue;
      }
      text += indent + "  combinazione statica: " + std::string(f.combination) + "\n";
      if (request.work == design::Work::NaturalSlope && request.standard == design::Standard::NTC2018) {
        text += indent + "    parametri e carichi caratteristici (" + std::string(f.materialClause) +
                "); margine richiesto " + ShortNumber(combination.gammaR) + "\n";
        text += indent + "    nota: " + std::string(f.note) + "\n";
        continue;
      }
      text += indent + "    parametri (" + std::string(f.materialClause) + "): tan phi' / " +
              ShortNumber(f.material.tanPhi) + ", c' / " + ShortNumber(f.material.cohesion) +
              ", cu / " + ShortNumber(f.material.undrained) + ", gamma x " +
              ShortNumber(f.material.unitWeight) + "\n";
      text += indent + "    carichi (" + std::string(f.actionClause) + "): " +
              ActionText("G1", f.actions.permanentUnfavourable, f.actions.permanentFavourable) +
              ", " +
              ActionText("G2", f.actions.nonStructuralUnfavourable,
                         f.actions.nonStructuralFavourable) +
              ", " + ActionText("Q", f.actions.variableUnfavourable, f.actions.variableFavourable) +
              "\n";
      text += indent + "    gamma_R = " + ShortNumber(combination.gammaR) + " (" +
              std::string(combination.resistanceClause) + ")\n";
      if (!f.note.empty()) text += indent + "    nota: " + std::string(f.note) + "\n";
      continue;
    }
    // The seismic combinations share their coefficients but for kv's sign: one line says all.
    if (combination.kind == CombinationKind::SeismicUp) continue;
    text += indent + "  combinazione sismica pseudo-statica (" + std::string(f.note) +
            "): parametri e carichi caratteristici\n";
    text += indent + "    kh = beta_s ag S = " + ShortNumber(combination.betaS) + " x " +
            ShortNumber(request.seismic->ag) + " x " + ShortNumber(request.seismic->S) + " = " +
            FixedText(combination.kh, 4);
    if (combination.kind == CombinationKind::SeismicHorizontal)
      text += "; kv non considerato: il metodo del 1988 non ha forza sismica verticale\n";
    else
      text += "; kv = +/- kh/2 = " + FixedText(combination.kv, 4) + ", verificati entrambi i versi\n";
    text += indent + "    gamma_R = " + ShortNumber(combination.gammaR) + " (" +
            std::string(combination.resistanceClause) + ")\n";
  }
  return text;
}

std::string VerificationRowsText(const VerificationOutcome& outcome, const std::string& indent) {
  std::string text = indent + "Verifica " +
                     std::string(design::StandardKey(outcome.request.standard)) + " con " +
                     outcome.methodTitle + ":\n";
  text += indent + "  " + PaddedRight("combinazione", 52) +
          "      k  gamma_R  k_d/gamma_R  esito\n";
  if (outcome.kCharacteristic)
    text += indent + "  " + PaddedRight("valori caratteristici", 52) +
            Padded(FixedText(*outcome.kCharacteristic, 3), 7) + "\n";
  const std::optional<std::size_t> governing = GoverningSeismic(outcome);
  for (std::size_t i = 0; i < outcome.combinations.size(); ++i) {
    const CombinationOutcome& c = outcome.combinations[i];
    std::string row = indent + "  " + PaddedRight(CombinationName(c.combination), 52);
    if (c.kDesign) {
      const design::Verdict verdict = design::Judge(*c.kDesign, c.combination.gammaR);
      row += Padded(FixedText(*c.kDesign, 3), 7) + Padded(FixedText(c.combination.gammaR, 2), 9) +
             Padded(FixedText(verdict.ratio, 3), 13) + "  " + std::string(design::VerdictText(verdict));
      if (governing && *governing == i && outcome.combinations.size() > 2)
        row += " (sismica determinante)";
    } else {
      row += Padded("--", 7) + Padded(FixedText(c.combination.gammaR, 2), 9) + Padded("--", 13) +
             "  non calcolato: il metodo non trova k";
    }
    text += row + "\n";
    std::string others;
    for (const section::MethodResult& result : c.methods)
      others += (others.empty() ? "" : ", ") + std::string(section::MethodTitle(result.method)) +
                " " + (result.k ? FixedText(*result.k, 3) : std::string("--"));
    if (c.methods.size() > 1) text += indent + "    k di progetto dei metodi: " + others + "\n";
  }
  return text;
}

Json VerificationJson(const VerificationOutcome& outcome) {
  Json json = {{"standard", design::StandardKey(outcome.request.standard)},
               {"work", design::WorkKey(outcome.request.work)},
               {"method", outcome.methodKey},
               {"method_title", outcome.methodTitle}};
  const CombinationOutcome* first =
      outcome.combinations.empty() ? nullptr : &outcome.combinations.front();
  json["combination"] = first ? std::string(first->combination.factors.combination) : "";
  if (first && !first->combination.factors.note.empty())
    json["note"] = std::string(first->combination.factors.note);
  json["k_characteristic"] = OptionalNumber(outcome.kCharacteristic);
  json["k_design"] = first ? OptionalNumber(first->kDesign) : Json(nullptr);
  json["gamma_R"] = first ? first->combination.gammaR : 1.0;
  if (first && first->kDesign) {
    const design::Verdict verdict = design::Judge(*first->kDesign, first->combination.gammaR);
    json["ratio"] = verdict.ratio;
    json["verdict"] = design::VerdictText(verdict);
  } else {
    json["ratio"] = nullptr;
    json["verdict"] = nullptr;
  }
  if (first) json["design_k"] = MethodsJson(*first);
  if (first && first->surface) json["design_surface"] = SurfaceJson(*first->surface);
  Json cases = Json::array();
  for (const CombinationOutcome& c : outcome.combinations) {
    if (!IsSeismic(c.combination)) continue;
    Json item = SeismicJson(c);
    item["design_k"] = MethodsJson(c);
    cases.push_back(item);
  }
  if (!cases.empty()) {
    const std::optional<std::size_t> governing = GoverningSeismic(outcome);
    json["seismic"] = governing ? SeismicJson(outcome.combinations[*governing]) : Json(nullptr);
    json["seismic_cases"] = cases;
  }
  return json;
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
  outcome.methodTitle = std::string(MethodTitle(chosen)) + ", " +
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

}  // namespace morv
