#pragma once

// The pseudo-static seismic action of the NTC 2018 at the site of a slope, derived step by
// step from the hazard (ag, F0, Tc*) and the site's subsoil and topographic categories, or
// taken from a given S = Ss St; then reduced by beta_s for the kind of work and the limit state.
// Each step keeps the clause it comes from, so that every output can show the derivation.

#include <optional>
#include <string>
#include <string_view>

#include "design/partial_factors.h"

namespace morv::design {

enum class SoilCategory { A, B, C, D, E };
enum class Topography { T1, T2, T3, T4 };
enum class LimitState { SLV, SLD };

// The site's hazard and categories, when the case derives S instead of giving it.
struct SiteRequest {
  double F0 = 0;      // the spectrum's greatest amplification on rock
  double TcStar = 0;  // the period where the spectrum's constant velocity begins, s
  SoilCategory soil = SoilCategory::A;
  Topography topography = Topography::T1;
  std::optional<double> St;  // the topographic factor of the surface, if the case gives it
};

// The pseudo-static case of [verification.seismic].
struct SeismicRequest {
  double ag = 0;            // peak ground acceleration on rock, in g
  std::optional<double> S;  // Ss * St given as it is
  std::optional<SiteRequest> site;
  std::optional<double> betaS;  // the reduction of the peak acceleration, given
  LimitState limitState = LimitState::SLV;
  // The loads' masses take the seismic coefficients as the soil does.
  bool loadInertia = true;
  // The nominal life in years and the coefficient of the class of use, for the record of the
  // reference period and the return period.
  std::optional<double> VN, CU;
};

// The action derived, every step with the value it gives.
struct SeismicAction {
  double ag = 0;
  bool derived = false;  // Ss, Cc and St from the categories, or S given
  SiteRequest site;
  double Ss = 1, Cc = 1, St = 1;
  bool StGiven = false;
  double S = 1;
  double amax = 0;  // S ag, in g
  double betaS = 0;
  bool betaSGiven = false;
  std::string betaSClause;
  double kh = 0, kvOverKh = 0.5, kv = 0;
  LimitState limitState = LimitState::SLV;
  bool loadInertia = true;
  std::optional<double> VN, CU, VR, TR;
  double PVR = 0.10;  // the probability of exceedance in VR of the limit state
};

// The subsoil category's amplification: Ss = a - b F0 ag/g within [low, high], and
// Cc = c (Tc*)^e.
struct SoilFormula {
  SoilCategory soil;
  double a, b, low, high;
  double c, e;
};
const SoilFormula& SoilFormulaOf(SoilCategory soil);

// Ss by the formula of its subsoil category within its bounds, and Cc.
double StratigraphicFactor(SoilCategory soil, double F0, double ag);
double PeriodFactor(SoilCategory soil, double TcStar);
// St at the crest of the relief.
double TopographicFactor(Topography topography);
// beta_s of a natural slope by ag and the subsoil category; empty above ag 0.4 g, where the
// table stops.
std::optional<double> NaturalSlopeBetaS(double ag, SoilCategory soil);

// Throws VerificationError (with the key concerned) for a value out of range, a natural slope
// above the table's ag without beta_s, or neither S nor the site's categories.
SeismicAction DeriveSeismicAction(const SeismicRequest& request, Work work);

std::optional<SoilCategory> SoilCategoryFromKey(std::string_view key);
std::string_view SoilCategoryKey(SoilCategory soil);
std::optional<Topography> TopographyFromKey(std::string_view key);
std::string_view TopographyKey(Topography topography);
std::optional<LimitState> LimitStateFromKey(std::string_view key);
std::string_view LimitStateKey(LimitState state);

// The quasi-permanent share psi2 of a variable load by its category, with the table's words:
// "A" to "H", "vento", "neve", "neve-oltre-1000", "temperatura", "traffico-ponti".
struct Psi2Category {
  std::string_view key;
  double psi2;
  std::string_view title;
};
const Psi2Category* Psi2CategoryFromKey(std::string_view key);
// Every key, for the messages: "\"A\", \"B\", ...".
std::string Psi2CategoryKeys();

}  // namespace morv::design
