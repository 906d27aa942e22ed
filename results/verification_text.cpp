#include "results/verification_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "results/result_json.h"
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

Json OptionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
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

std::string Fixed(double value, int decimals) { return FixedText(value, decimals); }

// The dialogue's C as it was typed: the shortest text of the float it holds.
std::string ShortFloat(float value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace

std::vector<std::string> SeismicDerivationLines(const design::SeismicAction& a) {
  std::vector<std::string> lines;
  const std::string ag = ShortNumber(a.ag);
  if (a.derived) {
    const design::SiteRequest& site = a.site;
    const std::string soil(design::SoilCategoryKey(site.soil));
    lines.push_back("pericolosita' del sito (NTC 2018, 3.2): ag = " + ag + " g, F0 = " +
                    ShortNumber(site.F0) + ", Tc* = " + ShortNumber(site.TcStar) + " s");
    std::string ss = "sottosuolo " + soil + ": Ss = ";
    if (site.soil == design::SoilCategory::A) {
      ss += "1.00, Cc = 1.00";
    } else {
      const design::SoilFormula& t = design::SoilFormulaOf(site.soil);
      const double raw = t.a - t.b * site.F0 * a.ag;
      ss += Fixed(t.a, 2) + " - " + Fixed(t.b, 2) + " F0 ag/g = " + Fixed(raw, 3);
      if (raw != a.Ss)
        ss += ", nei limiti " + Fixed(t.low, 2) + " - " + Fixed(t.high, 2) + ": " + Fixed(a.Ss, 3);
      ss += "; Cc = " + Fixed(t.c, 2) + " (Tc*)^" + Fixed(t.e, 2) + " = " + Fixed(a.Cc, 3);
    }
    lines.push_back(ss + " (NTC 2018, Tab. 3.2.IV)");
    const std::string topo(design::TopographyKey(site.topography));
    if (a.StGiven)
      lines.push_back("topografia " + topo + ": St = " + ShortNumber(a.St) +
                      ", dato dal caso "
                      "(la Tab. 3.2.V da' " +
                      ShortNumber(design::TopographicFactor(site.topography)) + " in cresta)");
    else
      lines.push_back("topografia " + topo + ": St = " + ShortNumber(a.St) +
                      (site.topography == design::Topography::T1
                           ? " (NTC 2018, Tab. 3.2.V)"
                           : " in cresta (NTC 2018, Tab. 3.2.V: decresce fino a 1 alla base; le "
                             "categorie valgono per rilievi alti piu' di 30 m): MORV prende il "
                             "valore in cresta, salvo St dato"));
    lines.push_back("S = Ss St = " + Fixed(a.Ss, 3) + " x " + ShortNumber(a.St) + " = " +
                    Fixed(a.S, 3) + " (NTC 2018, 3.2.3.2)");
  } else {
    lines.push_back("ag = " + ag + " g; S = Ss St = " + ShortNumber(a.S) + ", dato dal caso");
  }
  lines.push_back("amax = S ag = " + Fixed(a.S, 3) + " x " + ag + " g = " + Fixed(a.amax, 4) +
                  " g (NTC 2018, 7.11.3.5.2)");
  lines.push_back("beta_s = " + ShortNumber(a.betaS) + " (" + a.betaSClause + ")");
  lines.push_back("kh = beta_s amax / g = " + ShortNumber(a.betaS) + " x " + Fixed(a.amax, 4) +
                  " = " + Fixed(a.kh, 4) + "; kv = +/- kh/2 = " + Fixed(a.kv, 4) +
                  ", verificati entrambi i versi (NTC 2018, 7.11.3.5.2)");
  if (a.VR && a.TR)
    lines.push_back("VR = VN CU = " + ShortNumber(*a.VN) + " x " + ShortNumber(*a.CU) + " = " +
                    ShortNumber(*a.VR) +
                    " anni (NTC 2018, 2.4.3); TR = -VR / ln(1 - PVR) = " + Fixed(*a.TR, 0) +
                    " anni allo " + std::string(design::LimitStateKey(a.limitState)) +
                    " (PVR = " + Fixed(a.PVR * 100, 0) +
                    "%, NTC 2018, Tab. 3.2.I): il periodo "
                    "di ritorno di ag, F0 e Tc* dati");
  return lines;
}

std::vector<std::string> SeismicLoadLines(const design::Combination& combination,
                                          const section::Model* model) {
  const design::SeismicAction& a = *combination.action;
  std::vector<std::string> lines;
  if (model == nullptr || model->loads.empty()) return lines;
  std::string variable;
  for (std::size_t i = 0; i < model->loads.size(); ++i) {
    const section::Load& load = model->loads[i];
    if (load.kind != section::LoadKind::Q) continue;
    const design::LoadShare share =
        i < combination.loadShares.size() ? combination.loadShares[i] : design::LoadShare{};
    variable += (variable.empty() ? "" : ", ") + std::string("carico ") + std::to_string(i + 1) +
                ": psi2 = " + ShortNumber(share.psi2.value_or(1));
    if (!share.category.empty()) {
      const design::Psi2Category* category = design::Psi2CategoryFromKey(share.category);
      if (category != nullptr) variable += " (" + std::string(category->title) + ")";
    } else if (share.psi2) {
      variable += " (dato)";
    }
  }
  lines.push_back("carichi G1 + G2 + psi2 Q" + (variable.empty() ? "" : "; " + variable));
  lines.push_back(a.loadInertia
                      ? "kh e kv agiscono anche sulle masse dei carichi G1 + G2 + psi2 Q (NTC "
                        "2018, 2.5.3, eq. [2.5.7]; load_inertia = true)"
                      : "kh e kv non agiscono sulle masse dei carichi (load_inertia = false)");
  return lines;
}

std::string ShortNumber(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string VerificationHeaderText(const CaseVerification& verification, const std::string& indent,
                                   const section::Model* model) {
  const design::VerificationRequest& request = verification.request;
  std::string text =
      indent + "Verifica di progetto: " + std::string(design::StandardTitle(request.standard));
  if (request.standard == design::Standard::NTC2018)
    text += ", " + std::string(design::WorkKey(request.work));
  text += "\n";
  for (const design::Combination& combination : verification.combinations) {
    const design::FactorSet& f = combination.factors;
    if (!IsSeismic(combination)) {
      if (request.standard == design::Standard::None) {
        text +=
            indent + "  combinazione statica: valori caratteristici, k richiesto " +
            ShortNumber(combination.gammaR) + " ([analysis] required)" +
            (verification.caseKh != 0 || verification.caseKv != 0
                 ? verification.dialogueC ? ", con il C del caso" : ", con il [seismic] del caso"
                 : "") +
            "\n";
        continue;
      }
      text += indent + "  combinazione statica: " + std::string(f.combination) + "\n";
      if (request.work == design::Work::NaturalSlope &&
          request.standard == design::Standard::NTC2018) {
        text += indent + "    parametri e carichi caratteristici (" +
                std::string(f.materialClause) + "); margine richiesto " +
                ShortNumber(combination.gammaR) + "\n";
        text += indent + "    nota: " + std::string(f.note) + "\n";
        continue;
      }
      text += indent + "    parametri (" + std::string(f.materialClause) + "): tan phi' / " +
              ShortNumber(f.material.tanPhi) + ", c' / " + ShortNumber(f.material.cohesion) +
              ", cu / " + ShortNumber(f.material.undrained) + ", gamma x " +
              ShortNumber(f.material.unitWeight) + "\n";
      text +=
          indent + "    carichi (" + std::string(f.actionClause) +
          "): " + ActionText("G1", f.actions.permanentUnfavourable, f.actions.permanentFavourable) +
          ", " +
          ActionText("G2", f.actions.nonStructuralUnfavourable, f.actions.nonStructuralFavourable) +
          ", " + ActionText("Q", f.actions.variableUnfavourable, f.actions.variableFavourable) +
          "\n";
      text += indent + "    gamma_R = " + ShortNumber(combination.gammaR) + " (" +
              std::string(combination.resistanceClause) + ")\n";
      if (!f.note.empty()) text += indent + "    nota: " + std::string(f.note) + "\n";
      continue;
    }
    // The seismic combinations share their coefficients but for kv's sign: one block says all.
    if (combination.kind == CombinationKind::SeismicUp) continue;
    text += indent +
            "  combinazione sismica pseudo-statica (NTC 2018, 2.5.3: E + G1 + G2 + "
            "psi2 Q): parametri caratteristici\n";
    if (combination.action) {
      for (const std::string& line : SeismicDerivationLines(*combination.action))
        text += indent + "    " + line + "\n";
      if (combination.kind == CombinationKind::SeismicHorizontal)
        text += indent +
                "    kv non considerato: il metodo del 1988 non ha forza sismica "
                "verticale\n";
      for (const std::string& line : SeismicLoadLines(combination, model))
        text += indent + "    " + line + "\n";
    }
    text += indent + "    gamma_R = " + ShortNumber(combination.gammaR) + " (" +
            std::string(combination.resistanceClause) + ")\n";
  }
  if (request.standard != design::Standard::None &&
      (verification.caseKh != 0 || verification.caseKv != 0)) {
    text += indent + "  la combinazione statica non ha forza sismica: " +
            (verification.dialogueC
                 ? "il C = " + ShortFloat(static_cast<float>(verification.caseKh)) + " del caso"
                 : "kh = " + ShortNumber(verification.caseKh) +
                       ", kv = " + ShortNumber(verification.caseKv) + " di [seismic]") +
            " vale solo per la verifica con il k richiesto (valori caratteristici)\n";
  }
  return text;
}

std::string VerificationRowsText(const VerificationOutcome& outcome, const std::string& indent) {
  std::string text = indent + "Verifica " +
                     std::string(design::StandardKey(outcome.request.standard)) + " con " +
                     outcome.methodTitle + ":\n";
  text +=
      indent + "  " + PaddedRight("combinazione", 52) + "      k  gamma_R  k_d/gamma_R  esito\n";
  if (outcome.kCharacteristic)
    text += indent + "  " + PaddedRight("valori caratteristici", 52) +
            Padded(FixedText(*outcome.kCharacteristic, 3), 7) + "\n";
  for (std::size_t i = 0; i < outcome.combinations.size(); ++i) {
    const CombinationOutcome& c = outcome.combinations[i];
    std::string row = indent + "  " + PaddedRight(CombinationName(c.combination), 52);
    if (c.kDesign) {
      const design::Verdict verdict = design::Judge(*c.kDesign, c.combination.gammaR);
      row += Padded(FixedText(*c.kDesign, 3), 7) + Padded(FixedText(c.combination.gammaR, 2), 9) +
             Padded(FixedText(verdict.ratio, 3), 13) + "  " +
             std::string(design::VerdictText(verdict));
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

std::string DesignVerdictLine(const DesignVerdict& verdict) {
  std::string text = "Verifica di progetto " + std::string(design::StandardKey(verdict.standard)) +
                     ": " + std::string(DesignVerdictWord(verdict));
  if (!verdict.governing) return text + " (nessuna combinazione calcolata)";
  const VerdictRow& row = verdict.rows[*verdict.governing];
  if (!row.ratio)
    return text + " (k di progetto non trovato: " + row.combination + ", " + row.surface + ")";
  return text + " (k_d/gamma_R minimo " + FixedText(*row.ratio, 3) + ": " + row.combination + ", " +
         row.surface + ")";
}

std::string DesignVerdictText(const DesignVerdict& verdict, const std::string& indent) {
  std::string text = indent + "Riepilogo della verifica di progetto " +
                     std::string(design::StandardKey(verdict.standard)) +
                     " (ogni combinazione su ogni superficie):\n";
  std::size_t width = 12;
  for (const VerdictRow& row : verdict.rows) width = std::max(width, row.surface.size());
  text += indent + "  " + PaddedRight("combinazione", 48) + "  " +
          PaddedRight("superficie", width) + "    k_d  gamma_R  k_d/gamma_R  esito\n";
  for (std::size_t i = 0; i < verdict.rows.size(); ++i) {
    const VerdictRow& row = verdict.rows[i];
    std::string line =
        indent + "  " + PaddedRight(row.combination, 48) + "  " + PaddedRight(row.surface, width);
    if (row.ratio) {
      const design::Verdict judged = design::Judge(*row.kDesign, row.gammaR);
      line += Padded(FixedText(*row.kDesign, 3), 7) + Padded(FixedText(row.gammaR, 2), 9) +
              Padded(FixedText(*row.ratio, 3), 13) + "  " +
              std::string(design::VerdictText(judged));
    } else {
      line += Padded("--", 7) + Padded(FixedText(row.gammaR, 2), 9) + Padded("--", 13) +
              "  NON VERIFICATA (k non trovato)";
    }
    if (verdict.governing && *verdict.governing == i) line += "  <- determinante";
    text += line + "\n";
  }
  return text + indent + DesignVerdictLine(verdict) + "\n";
}

Json DesignVerdictJson(const DesignVerdict& verdict) {
  Json rows = Json::array();
  for (const VerdictRow& row : verdict.rows) {
    Json item = {{"surface", row.surfaceKey},
                 {"combination", row.combination},
                 {"k_design", OptionalNumber(row.kDesign)},
                 {"gamma_R", row.gammaR},
                 {"ratio", OptionalNumber(row.ratio)}};
    item["verdict"] = row.ratio ? Json(*row.ratio >= 1 ? "VERIFICATA" : "NON VERIFICATA")
                                : Json("NON VERIFICATA");
    rows.push_back(item);
  }
  Json json = {{"standard", design::StandardKey(verdict.standard)},
               {"verdict", DesignVerdictWord(verdict)}};
  if (verdict.governing) {
    const VerdictRow& row = verdict.rows[*verdict.governing];
    json["least_ratio"] = OptionalNumber(row.ratio);
    json["governing"] = {{"surface", row.surfaceKey},
                         {"combination", row.combination},
                         {"k_design", OptionalNumber(row.kDesign)},
                         {"gamma_R", row.gammaR},
                         {"ratio", OptionalNumber(row.ratio)}};
  } else {
    json["least_ratio"] = nullptr;
    json["governing"] = nullptr;
  }
  json["rows"] = rows;
  return json;
}

}  // namespace morv
