#include "design/verification.h"

#include <cmath>
#include <numbers>

#include "core/real.h"

namespace morv::design {

Standard StandardOrRefusal(const std::string& key) {
  if (auto standard = StandardFromKey(key)) return *standard;
  if (key.rfind("EC7-DA2", 0) == 0) {
    throw VerificationError("standard",
                            "standard: l'Approccio 2 dell'Eurocodice 7 (DA2, DA2*) non e' ancora "
                            "trattato; usare \"EC7-DA1-C2\" o \"EC7-DA3\"");
  }
  throw VerificationError(
      "standard",
      "standard: \"" + key + "\" non e' una norma conosciuta; usare " + StandardKeyList());
}

namespace {

std::vector<Combination> SeismicCombinations(const VerificationRequest& request,
                                             double staticGammaR) {
  auto factors = SeismicFactorsFor(request.standard, request.work);
  if (!factors) {
    throw VerificationError(
        "seismic", request.standard == Standard::None
                       ? "[verification.seismic]: il caso sismico richiede una norma "
                         "(standard = \"NTC2018\")"
                       : "[verification.seismic]: il caso sismico dell'Eurocodice 8 non e' "
                         "ancora trattato; la verifica sismica si fa con \"NTC2018\"");
  }
  // The horizontal coefficient reduces the peak acceleration at the site, S ag; the vertical
  // one is half of it, up or down, and both directions are checked.
  const SeismicAction action = DeriveSeismicAction(*request.seismic, request.work);
  const double kh = action.kh;
  const double kv = action.kv;
  double gammaR = request.work == Work::NaturalSlope ? staticGammaR : factors->gammaR;
  std::vector<Combination> combinations;
  for (CombinationKind kind : {CombinationKind::SeismicDown, CombinationKind::SeismicUp}) {
    Combination combination;
    combination.kind = kind;
    combination.factors.standard = request.standard;
    combination.factors.combination = "sismica pseudo-statica, valori caratteristici";
    combination.factors.note = action.betaSClause;
    combination.gammaR = gammaR;
    // The standard states its resistance factor for the life-safety state; the damage state
    // is checked against the same, and the output says so.
    combination.resistanceClause =
        action.limitState == LimitState::SLV || request.work == Work::NaturalSlope
            ? factors->resistanceClause
            : "NTC 2018, 7.11.4, per lo SLV; allo SLD MORV adotta lo "
              "stesso valore";
    combination.kh = kh;
    combination.kv = kind == CombinationKind::SeismicDown ? kv : -kv;
    combination.betaS = action.betaS;
    combination.action = action;
    combinations.push_back(combination);
  }
  return combinations;
}

}  // namespace

std::vector<Combination> CombinationsFor(const VerificationRequest& request, double required) {
  bool natural = request.standard == Standard::NTC2018 && request.work == Work::NaturalSlope;
  if (natural && !request.margin) {
    throw VerificationError("margin",
                            "margin: per un pendio naturale le NTC 2018 non prescrivono una "
                            "combinazione (6.3.4): dichiarare il margine richiesto, per esempio "
                            "margin = 1.3");
  }
  if (!natural && request.margin) {
    throw VerificationError("margin",
                            "margin: vale solo per un pendio naturale con le NTC "
                            "2018; qui il coefficiente e' fissato dalla norma");
  }
  if (request.margin && !(*request.margin >= 1 && *request.margin < 10)) {
    throw VerificationError("margin", "margin: deve essere almeno 1 e minore di 10");
  }
  Combination first;
  first.factors = StaticFactors(request.standard, request.work);
  first.gammaR = request.standard == Standard::None ? required
                 : natural                          ? *request.margin
                                                    : first.factors.gammaR;
  first.resistanceClause = first.factors.resistanceClause;
  std::vector<Combination> combinations{first};
  if (request.seismic) {
    auto seismic = SeismicCombinations(request, first.gammaR);
    combinations.insert(combinations.end(), seismic.begin(), seismic.end());
  }
  return combinations;
}

double DesignFrictionDegrees(double phiDegrees, double factor) {
  constexpr double kRadians = std::numbers::pi / 180;
  return std::atan(std::tan(phiDegrees * kRadians) / factor) / kRadians;
}

namespace {

// The partial factor of an action of this kind, a strip's or a line load's alike.
double LoadFactor(section::LoadKind kind, bool favourable, const ActionFactors& actions) {
  switch (kind) {
    case section::LoadKind::G1:
      return favourable ? actions.permanentFavourable : actions.permanentUnfavourable;
    case section::LoadKind::G2:
      return favourable ? actions.nonStructuralFavourable : actions.nonStructuralUnfavourable;
    case section::LoadKind::Q:
      return favourable ? actions.variableFavourable : actions.variableUnfavourable;
  }
  return 1;
}

// A support's design resistance: an anchor's force over its standard's resistance factor; a
// nail's bar and bond and a pile's shear as the case's design values, since the standards give
// them no factor of their own; a geosynthetic's strength as the case's design value, its
// friction and adhesion on the soil factored as the soil's tan(phi') and c'.
void DesignSupport(section::Support& support, const FactorSet& factors) {
  switch (support.kind) {
    case section::SupportKind::Anchor:
      support.force /= AnchorFactorFor(factors.standard, support.permanent).gammaR;
      break;
    case section::SupportKind::Nail:
      support.tensile = support.tensileDesign.value_or(support.tensile);
      support.pullout = support.pulloutDesign.value_or(support.pullout);
      break;
    case section::SupportKind::Geosynthetic:
      support.tensile = support.tensileDesign.value_or(support.tensile);
      if (factors.material.tanPhi != 1)
        support.interfacePhi = DesignFrictionDegrees(support.interfacePhi, factors.material.tanPhi);
      support.adhesion /= factors.material.cohesion;
      break;
    case section::SupportKind::Pile:
      support.shear = support.shearDesign.value_or(support.shear);
      break;
  }
}

}  // namespace

section::Model DesignModel(const section::Model& characteristic, const Combination& combination) {
  section::Model model = characteristic;
  const MaterialFactors& material = combination.factors.material;
  // A unit factor leaves the value as it was typed: the tangent's round trip through the
  // angle would move phi' by a rounding error and the characteristic k with it.
  for (section::Soil& soil : model.soils) {
    if (material.unitWeight != 1) {
      soil.gamma *= material.unitWeight;
      soil.gammaSat *= material.unitWeight;
    }
    // Every value of a cohesion growing with depth takes the factor of its kind.
    if (soil.strength == section::Strength::Undrained) {
      if (material.undrained != 1) soil = section::WithCohesionDividedBy(soil, material.undrained);
    } else {
      if (material.cohesion != 1) soil = section::WithCohesionDividedBy(soil, material.cohesion);
      if (material.tanPhi != 1) soil.phi = DesignFrictionDegrees(soil.phi, material.tanPhi);
    }
  }
  const bool seismic = combination.kind != CombinationKind::Static;
  for (std::size_t i = 0; i < model.loads.size(); ++i) {
    section::Load& load = model.loads[i];
    double factor = LoadFactor(load.kind, load.favourable, combination.factors.actions);
    // The seismic combination keeps only the quasi-permanent share of a variable load, and
    // none of one that helps, as the static combination leaves it out.
    if (seismic && load.kind == section::LoadKind::Q) {
      if (load.favourable)
        factor = 0;
      else if (i < combination.loadShares.size())
        factor *= combination.loadShares[i].psi2.value_or(1);
    }
    if (factor == 1) continue;
    load.q1 *= factor;
    load.q2 *= factor;
    load.qh *= factor;
  }
  for (std::size_t i = 0; i < model.lineLoads.size(); ++i) {
    section::LineLoad& load = model.lineLoads[i];
    double factor = LoadFactor(load.kind, load.favourable, combination.factors.actions);
    if (seismic && load.kind == section::LoadKind::Q) {
      if (load.favourable)
        factor = 0;
      else if (i < combination.lineLoadShares.size())
        factor *= combination.lineLoadShares[i].psi2.value_or(1);
    }
    if (factor == 1) continue;
    load.H *= factor;
    load.V *= factor;
  }
  if (seismic) {
    model.seismic.kh = combination.kh;
    model.seismic.kv = combination.kv;
    model.seismic.loadsTakeIt = !combination.action || combination.action->loadInertia;
  } else if (combination.factors.standard != Standard::None) {
    model.seismic = {};
  }
  if (combination.factors.standard != Standard::None)
    for (section::Support& support : model.supports) DesignSupport(support, combination.factors);
  // What the engine prepared from the soils (their tangents) must follow the design values.
  return characteristic.built ? section::BuildModel(model) : model;
}

std::vector<Combination> DialogueSlopeCombinations(std::vector<Combination> combinations) {
  std::vector<Combination> kept;
  for (Combination& combination : combinations) {
    if (combination.kind == CombinationKind::SeismicUp) continue;
    if (combination.kind == CombinationKind::SeismicDown) {
      combination.kind = CombinationKind::SeismicHorizontal;
      combination.kv = 0;
    }
    kept.push_back(combination);
  }
  return kept;
}

DialogueSlopeDesign DesignDialogueSlope(float fPrime, float c, float C,
                                        const Combination& combination) {
  const MaterialFactors& material = combination.factors.material;
  DialogueSlopeDesign design;
  // Each design value is worked out once and held as the float the dialogue would hold had
  // it been typed, so that the replayed answers give the same arithmetic.
  constexpr Extended kRadians = std::numbers::pi_v<Extended> / 180;
  Extended tangent = std::tan(Ext(fPrime) * kRadians) / static_cast<Extended>(material.tanPhi);
  design.fPrime = Store(std::atan(tangent) / kRadians);
  design.c = Store(Ext(c) / static_cast<Extended>(material.cohesion));
  // The static combination of a standard has no seismic force; the plain check keeps the
  // case's own C.
  design.C = combination.kind != CombinationKind::Static      ? static_cast<float>(combination.kh)
             : combination.factors.standard == Standard::None ? C
                                                              : 0.0f;
  return design;
}

Verdict Judge(double kDesign, double gammaR) {
  return Verdict{kDesign, gammaR, kDesign / gammaR, kDesign >= gammaR};
}

std::string_view VerdictText(const Verdict& verdict) {
  return verdict.verified ? "VERIFICATA" : "NON VERIFICATA";
}

std::string_view CombinationTitle(CombinationKind kind) {
  switch (kind) {
    case CombinationKind::Static:
      return "statica";
    case CombinationKind::SeismicDown:
      return "sismica, kv verso il basso";
    case CombinationKind::SeismicUp:
      return "sismica, kv verso l'alto";
    case CombinationKind::SeismicHorizontal:
      return "sismica, solo kh";
  }
  return "";
}

}  // namespace morv::design
