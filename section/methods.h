#pragma once

// The methods of slices over one sliced surface. Each is one function from the slices to a
// result that says how it ended; none prints.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "section/slices.h"

namespace morv::section {

enum class Method {
  Ordinary,                  // Fellenius: moments, no interslice forces
  Bishop,                    // simplified: moments, horizontal interslice forces
  Spencer,                   // forces and moments, interslice forces at one angle theta
  MorgensternPrice,          // forces and moments, X = lambda f(x) E, f as the settings say
  MorgensternPriceConstant,  // the same with f = 1, which is Spencer's assumption
  Janbu,                     // simplified: horizontal forces, no interslice shear
  JanbuCorrected,            // the same times Janbu's correction factor f0
};

// Whether a method balances moments, forces or both; Janbu's balance forces only, so a
// polyline needs no moment centre for them.
enum class Balances { Moments, Forces, Both };

// A method as every list, message, JSON key and table of the program names it.
struct MethodEntry {
  Method method;
  std::string_view key;    // in the case file and the JSON: "bishop"
  std::string_view title;  // in the tables: "Bishop semplificato"
  Balances balances;
  bool byDefault;  // analysed when a case names no methods
  // What it assumes of the forces between the slices and which equations it meets, in a
  // sentence of the calculation report.
  std::string_view hypotheses;
};

// One row for each Method, in its order.
inline constexpr MethodEntry kMethods[] = {
    {Method::Ordinary, "ordinary", "Fellenius (ordinario)", Balances::Moments, true,
     "Fellenius (metodo ordinario): forze tra le strisce trascurate; equilibrio dei momenti "
     "della massa attorno al centro, forza normale alla base dal solo peso della striscia."},
    {Method::Bishop, "bishop", "Bishop semplificato", Balances::Moments, true,
     "Bishop semplificato: forze tra le strisce orizzontali (taglio X nullo); equilibrio dei "
     "momenti della massa e verticale di ogni striscia, k per iterazione."},
    {Method::Spencer, "spencer", "Spencer", Balances::Both, true,
     "Spencer: forze tra le strisce parallele, di inclinazione theta costante cercata insieme "
     "a k; equilibrio completo, delle forze e dei momenti."},
    {Method::MorgensternPrice, "morgenstern-price", "Morgenstern-Price, f(x) semisinusoide",
     Balances::Both, true,
     "Morgenstern-Price con f(x) semisinusoide: X = lambda f(x) E, lambda cercato insieme a k; "
     "equilibrio completo, delle forze e dei momenti."},
    {Method::MorgensternPriceConstant, "morgenstern-price-constant",
     "Morgenstern-Price, f(x) costante", Balances::Both, false,
     "Morgenstern-Price con f(x) costante: X = lambda E, lambda cercato insieme a k; "
     "equilibrio completo, delle forze e dei momenti."},
    {Method::Janbu, "janbu", "Janbu semplificato", Balances::Forces, false,
     "Janbu semplificato: forze tra le strisce orizzontali (taglio X nullo); equilibrio "
     "verticale di ogni striscia e orizzontale della massa, senza i momenti; k per "
     "iterazione."},
    {Method::JanbuCorrected, "janbu-corrected", "Janbu corretto (f0)", Balances::Forces, false,
     "Janbu corretto: il k di Janbu semplificato moltiplicato per f0 = 1 + b1 (d/L - "
     "1.4 (d/L)^2), che rende conto del taglio tra le strisce; d la massima profondita' "
     "della superficie sotto la corda L, b1 0.69 con sola coesione, 0.31 con solo "
     "attrito, 0.50 con entrambi."},
};

constexpr const MethodEntry& EntryOf(Method method) { return kMethods[static_cast<int>(method)]; }
constexpr Balances MethodBalances(Method method) { return EntryOf(method).balances; }

std::string_view MethodKey(Method method);
std::string_view MethodTitle(Method method);
// The title with the interslice function the model gives Morgenstern-Price: "Morgenstern-Price,
// f(x) trapezio 0/0.25-0.75/0"; the others' titles as they are.
std::string MethodTitle(Method method, const InterSliceFunction& fx);
std::optional<Method> MethodFromKey(std::string_view key);
// The methods a case analyses when it names none.
std::vector<Method> DefaultMethods();
// Every key, quoted, for a message or a help text: "\"ordinary\", \"bishop\", ...".
std::string MethodKeyList();

// The key of a shape in the case file ("half-sine", "constant", "clipped-sine", "trapezoid"),
// and the function's words in a title ("f(x) semisinusoide", "f(x) trapezia 0-0.25-0.75-0").
std::string_view FxKey(FxShape shape);
std::optional<FxShape> FxFromKey(std::string_view key);
std::string FxTitle(const InterSliceFunction& fx);
struct MethodResult;
// The title of the method that gave a result, with its interslice function.
std::string ResultTitle(const MethodResult& result);

enum class Ending {
  Converged,       // k found, to 1e-6
  Capped,          // the iterations reached their limit without settling
  Diverged,        // the iteration left the physical range (k not positive, not finite)
  NoDrivingForce,  // nothing drives the mass in its sliding direction
  NoMomentCentre,  // Ordinary or Bishop on a straight polyline
  Inadmissible,    // full equilibrium found only where some slice's m_alpha is nearly zero
  // The resisting moment or force is negative: the pore pressure exceeds the normal stress
  // on the bases, and the ratio that would follow is no factor of safety.
  NegativeResistance,
  NotFinite,  // the case's numbers overflow the arithmetic: no finite k
  // Bishop's iteration settled where some base has m_alpha of 0 or less: that base's N'
  // has passed through its pole, and the k balances forces no soil gives.
  NonPositiveMAlpha,
};

enum class WarningKind {
  LowMAlpha,       // m_alpha (SliceForces::mAlpha) below 0.2
  NegativeNormal,  // the effective normal force N' is negative
  // Full-equilibrium methods only, on the slice's face towards the toe:
  FaceShear,  // the interslice shear |X| exceeds what the face can carry (Slice's face fields)
  Tension,    // the interslice normal force E is negative: the face would be pulled apart
};

struct SliceWarning {
  int slice = 0;  // 0-based index into the slices
  WarningKind kind = WarningKind::LowMAlpha;
  double value = 0;  // m_alpha, N', X or E
  double limit = 0;  // for FaceShear, the shear strength of the face
};

// The warning's key in the JSON ("m_alpha", "negative_normal", "face_shear", "tension") and
// its few words in a table's summary ("m_alpha < 0.2", "N' < 0", ...).
std::string_view WarningKey(WarningKind kind);
std::string_view WarningShort(WarningKind kind);
inline constexpr WarningKind kWarningKinds[] = {WarningKind::LowMAlpha, WarningKind::NegativeNormal,
                                                WarningKind::FaceShear, WarningKind::Tension};

// The forces a method found on one slice, at its k.
struct SliceForces {
  double NPrime = 0;  // effective normal force on the base
  double S = 0;       // mobilised shear force on the base
  // cos(alpha) + sin(alpha) tan(phi) / k (1 for the Ordinary method); for the full-equilibrium
  // methods the same with alpha - theta, theta the interslice force's inclination.
  double mAlpha = 0;
  // The interslice forces on the slice's face towards the toe, that is towards the next slice
  // (rigorous methods only): E normal to it, X along it, upwards on this slice when positive.
  double E = 0;
  double X = 0;
};

struct MethodResult {
  Method method = Method::Bishop;
  std::optional<double> k;  // empty when not found
  int iterations = 0;
  Ending ending = Ending::Converged;
  std::vector<SliceWarning> warnings;
  // Morgenstern-Price's lambda; for Spencer, tan(theta), with theta in degrees beside it.
  std::optional<double> lambda;
  std::optional<double> thetaDegrees;
  // Where Ordinary and Bishop took moments (the circle's centre or the circle through a
  // polyline's ends and deepest point); empty for the full-equilibrium methods.
  std::optional<Point> momentCentre;
  // The interslice function Morgenstern-Price used (the slices' own).
  InterSliceFunction fx;
  // Janbu's correction: f0, its b1, and the depth d of the mass below the chord L.
  std::optional<double> f0;
  double b1 = 0, d = 0, L = 0;
  std::vector<SliceForces> forces;  // one per slice, empty when k is not found
};

// Settings of the iterations.
struct SolveSettings {
  double tolerance = 1e-6;  // on k between two iterations
  int maxIterations = 100;
  double lowMAlpha = 0.2;
  // A full-equilibrium root where some slice's m_alpha is below this is set aside: that
  // slice's N is then the forces that load it divided by less than a tenth.
  double inadmissibleMAlpha = 0.1;
};

// One method on the slices. `out` is filled in whole; its vectors keep their capacity, so a
// search can solve many surfaces without allocating.
void Solve(Method method, const SlicedSurface& sliced, MethodResult& out,
           const SolveSettings& settings = {});
MethodResult Solve(Method method, const SlicedSurface& sliced, const SolveSettings& settings = {});

// The Italian words for an ending and a warning: "convergenza", "massimo delle iterazioni",
// "m_alpha < 0.2 nella striscia 3", ...
std::string_view EndingText(Ending ending);

}  // namespace morv::section
