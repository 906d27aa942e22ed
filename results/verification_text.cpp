#include "results/verification_text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "text/fixed_text.h"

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

}  // namespace

std::string ShortNumber(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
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
      others += (others.empty() ? "" : ", ") + section::ResultTitle(result) + " " +
                (result.k ? FixedText(*result.k, 3) : std::string("--"));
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

}  // namespace morv
