#include "design/seismic_action.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "design/verification_error.h"

namespace morv::design {

namespace {

// Category A, rock, amplifies nothing.
constexpr SoilFormula kSoilFormulas[] = {
    {SoilCategory::A, 1.00, 0.00, 1.00, 1.00, 1.00, 0.00},
    {SoilCategory::B, 1.40, 0.40, 1.00, 1.20, 1.10, -0.20},
    {SoilCategory::C, 1.70, 0.60, 1.00, 1.50, 1.05, -0.33},
    {SoilCategory::D, 2.40, 1.50, 0.90, 1.80, 1.25, -0.50},
    {SoilCategory::E, 2.00, 1.10, 1.00, 1.60, 1.15, -0.40},
};

// The probability of exceedance in the reference period of each limit state.
double ExceedanceOf(LimitState state) { return state == LimitState::SLV ? 0.10 : 0.63; }

// A reference period shorter than this is taken as this, years.
constexpr double kShortestReferencePeriod = 35;

// The natural slopes' table stops at this ag, in g.
constexpr double kNaturalSlopeTableTop = 0.4;

double CheckedNumber(double value, double low, double high, const char* key,
                     const std::string& reason) {
  if (!(value >= low && value <= high)) throw VerificationError(key, reason);
  return value;
}

std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

}  // namespace

const SoilFormula& SoilFormulaOf(SoilCategory soil) {
  for (const SoilFormula& formula : kSoilFormulas)
    if (formula.soil == soil) return formula;
  return kSoilFormulas[0];
}

double StratigraphicFactor(SoilCategory soil, double F0, double ag) {
  const SoilFormula& f = SoilFormulaOf(soil);
  return std::clamp(f.a - f.b * F0 * ag, f.low, f.high);
}

double PeriodFactor(SoilCategory soil, double TcStar) {
  const SoilFormula& f = SoilFormulaOf(soil);
  return f.e == 0 ? f.c : f.c * std::pow(TcStar, f.e);
}

double TopographicFactor(Topography topography) {
  switch (topography) {
    case Topography::T1:
      return 1.0;
    case Topography::T2:
      return 1.2;
    case Topography::T3:
      return 1.2;
    case Topography::T4:
      return 1.4;
  }
  return 1.0;
}

std::optional<double> NaturalSlopeBetaS(double ag, SoilCategory soil) {
  const bool rock = soil == SoilCategory::A;
  if (ag <= 0.1) return 0.20;
  if (ag <= 0.2) return rock ? 0.27 : 0.24;
  if (ag <= kNaturalSlopeTableTop) return rock ? 0.30 : 0.28;
  return std::nullopt;
}

SeismicAction DeriveSeismicAction(const SeismicRequest& request, Work work) {
  SeismicAction action;
  // An acceleration of more than one g is one typed in m/s2.
  if (!(request.ag > 0)) throw VerificationError("ag", "ag: l'accelerazione deve essere positiva");
  action.ag = CheckedNumber(
      request.ag, 0, 1.0, "ag",
      "ag: " + Shown(request.ag) + " e' oltre 1 g: ag va in g, non in m/s2 (1.96 m/s2 = 0.20 g)");
  action.limitState = request.limitState;
  action.loadInertia = request.loadInertia;
  if (request.site && request.S)
    throw VerificationError("S",
                            "S: dare S = Ss St oppure F0, Tc_star, soil_category e "
                            "topography, non entrambi");
  if (request.site) {
    const SiteRequest& site = *request.site;
    action.derived = true;
    action.site = site;
    CheckedNumber(site.F0, 1.5, 3.5, "F0",
                  "F0: il fattore di amplificazione dello spettro va da 1.5 a 3.5");
    CheckedNumber(site.TcStar, 0.05, 2.0, "Tc_star", "Tc_star: il periodo Tc* va da 0.05 a 2 s");
    action.Ss = StratigraphicFactor(site.soil, site.F0, action.ag);
    action.Cc = PeriodFactor(site.soil, site.TcStar);
    action.St = site.St ? CheckedNumber(*site.St, 1.0, 1.4, "St",
                                        "St: il coefficiente topografico va da 1 a 1.4")
                        : TopographicFactor(site.topography);
    action.StGiven = site.St.has_value();
    action.S = action.Ss * action.St;
  } else if (request.S) {
    action.S = CheckedNumber(*request.S, 1e-9, 5.0, "S",
                             "S: il coefficiente Ss * St deve essere maggiore di 0 e minore "
                             "di 5");
  } else {
    throw VerificationError("S",
                            "manca S: dare S = Ss St, oppure F0, Tc_star, soil_category "
                            "e topography per ricavarlo (NTC 2018, 3.2.3.2)");
  }
  action.amax = action.S * action.ag;
  if (request.betaS) {
    action.betaS = CheckedNumber(*request.betaS, 1e-9, 1.0, "beta_s",
                                 "beta_s: deve essere maggiore di 0 e al massimo 1");
    action.betaSGiven = true;
    action.betaSClause = "dato dal progettista";
  } else if (work == Work::NaturalSlope) {
    if (!request.site)
      throw VerificationError("beta_s",
                              "beta_s: per un pendio naturale va dato (NTC 2018, "
                              "7.11.3.5.2), o ricavato da soil_category e ag");
    const std::optional<double> beta = NaturalSlopeBetaS(action.ag, request.site->soil);
    if (!beta)
      throw VerificationError("beta_s",
                              "beta_s: la tabella dei pendii naturali (NTC 2018, "
                              "7.11.3.5.2) si ferma ad ag = 0.4 g; oltre va dato "
                              "beta_s");
    action.betaS = *beta;
    action.betaSClause = "NTC 2018, 7.11.3.5.2, Tab. 7.11.I (pendio naturale, ag e categoria " +
                         std::string(SoilCategoryKey(request.site->soil)) + ")";
  } else {
    action.betaS = request.limitState == LimitState::SLV ? 0.38 : 0.47;
    action.betaSClause = work == Work::RetainingWork
                             ? std::string(
                                   "NTC 2018, 7.11.6.2 e 7.11.4 (stabilita' globale del complesso "
                                   "opera-terreno, ") +
                                   std::string(LimitStateKey(request.limitState)) + ")"
                             : std::string("NTC 2018, 7.11.4 (fronti di scavo e rilevati, ") +
                                   std::string(LimitStateKey(request.limitState)) + ")";
  }
  action.kh = action.betaS * action.amax;
  action.kv = action.kvOverKh * action.kh;
  action.VN = request.VN;
  action.CU = request.CU;
  action.PVR = ExceedanceOf(request.limitState);
  if (request.VN || request.CU) {
    if (!request.VN || !request.CU)
      throw VerificationError(request.VN ? "CU" : "VN",
                              "VN e CU: la vita nominale e il coefficiente d'uso vanno dati "
                              "insieme (NTC 2018, 2.4)");
    CheckedNumber(*request.VN, 1, 1000, "VN", "VN: la vita nominale va da 1 a 1000 anni");
    const double cu = *request.CU;
    if (cu != 0.7 && cu != 1.0 && cu != 1.5 && cu != 2.0)
      throw VerificationError("CU",
                              "CU: vale 0.7, 1.0, 1.5 o 2.0 (classi d'uso I a IV, NTC "
                              "2018, Tab. 2.4.II)");
    // The reference period, never shorter than the shortest the standard admits, and the
    // return period of the action with the limit state's probability of exceedance in it.
    action.VR = std::max(*request.VN * cu, kShortestReferencePeriod);
    action.TR = -*action.VR / std::log(1 - action.PVR);
  }
  return action;
}

std::optional<SoilCategory> SoilCategoryFromKey(std::string_view key) {
  if (key == "A") return SoilCategory::A;
  if (key == "B") return SoilCategory::B;
  if (key == "C") return SoilCategory::C;
  if (key == "D") return SoilCategory::D;
  if (key == "E") return SoilCategory::E;
  return std::nullopt;
}

std::string_view SoilCategoryKey(SoilCategory soil) {
  switch (soil) {
    case SoilCategory::A:
      return "A";
    case SoilCategory::B:
      return "B";
    case SoilCategory::C:
      return "C";
    case SoilCategory::D:
      return "D";
    case SoilCategory::E:
      return "E";
  }
  return "";
}

std::optional<Topography> TopographyFromKey(std::string_view key) {
  if (key == "T1") return Topography::T1;
  if (key == "T2") return Topography::T2;
  if (key == "T3") return Topography::T3;
  if (key == "T4") return Topography::T4;
  return std::nullopt;
}

std::string_view TopographyKey(Topography topography) {
  switch (topography) {
    case Topography::T1:
      return "T1";
    case Topography::T2:
      return "T2";
    case Topography::T3:
      return "T3";
    case Topography::T4:
      return "T4";
  }
  return "";
}

std::optional<LimitState> LimitStateFromKey(std::string_view key) {
  if (key == "SLV") return LimitState::SLV;
  if (key == "SLD") return LimitState::SLD;
  return std::nullopt;
}

std::string_view LimitStateKey(LimitState state) {
  return state == LimitState::SLV ? "SLV" : "SLD";
}

namespace {

// The quasi-permanent shares of the variable actions on buildings, and that of the traffic
// on road bridges, which the seismic combination keeps.
constexpr Psi2Category kPsi2Categories[] = {
    {"A", 0.3, "NTC 2018, Tab. 2.5.I, cat. A (ambienti ad uso residenziale)"},
    {"B", 0.3, "NTC 2018, Tab. 2.5.I, cat. B (uffici)"},
    {"C", 0.6, "NTC 2018, Tab. 2.5.I, cat. C (ambienti suscettibili di affollamento)"},
    {"D", 0.6, "NTC 2018, Tab. 2.5.I, cat. D (ambienti ad uso commerciale)"},
    {"E", 0.8, "NTC 2018, Tab. 2.5.I, cat. E (magazzini e ambienti ad uso industriale)"},
    {"F", 0.6, "NTC 2018, Tab. 2.5.I, cat. F (rimesse e transito di veicoli fino a 30 kN)"},
    {"G", 0.3, "NTC 2018, Tab. 2.5.I, cat. G (transito di veicoli da 30 a 160 kN)"},
    {"H", 0.0, "NTC 2018, Tab. 2.5.I, cat. H (coperture)"},
    {"vento", 0.0, "NTC 2018, Tab. 2.5.I (vento)"},
    {"neve", 0.0, "NTC 2018, Tab. 2.5.I (neve, fino a 1000 m s.l.m.)"},
    {"neve-oltre-1000", 0.2, "NTC 2018, Tab. 2.5.I (neve, oltre 1000 m s.l.m.)"},
    {"temperatura", 0.0, "NTC 2018, Tab. 2.5.I (variazioni termiche)"},
    {"traffico-ponti", 0.0, "NTC 2018, Tab. 5.1.VI (traffico sui ponti stradali)"},
};

}  // namespace

const Psi2Category* Psi2CategoryFromKey(std::string_view key) {
  for (const Psi2Category& category : kPsi2Categories)
    if (category.key == key) return &category;
  return nullptr;
}

std::string Psi2CategoryKeys() {
  std::string keys;
  for (const Psi2Category& category : kPsi2Categories)
    keys += (keys.empty() ? "\"" : ", \"") + std::string(category.key) + "\"";
  return keys;
}

}  // namespace morv::design
