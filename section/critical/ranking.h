#pragma once

// What the searches of the cross-section hold fixed: where a surface may start and end, how
// deep it may go, and the one method whose k ranks the surfaces tried.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>

#include "core/parallel.h"
#include "section/section.h"

namespace morv::section {

// A closed interval of x or z, in metres.
struct Range {
  double low = 0, high = 0;
  bool Contains(double value) const { return value >= low && value <= high; }
  double Width() const { return high - low; }
};

// The kinematic limits on a non-circular surface, which keep the optimiser from the shapes on
// which a full-equilibrium method converges to a k no mass could have. The mass's upper end
// enters along the active plane of its soil at the steepest and its lower end leaves along the
// passive plane at the steepest (each angle from the horizontal, of the end slice's base, so
// that a tension crack, where there is one, moves the upper end to the crack's foot); the
// surface turns by at most `greatestTurn` between neighbouring segments. A negative effective
// normal force, and an interslice shear beyond what the face's soil carries, are only warnings
// within `endZone` of the mass's width from either end, where cohesion alone gives them;
// farther in, the method's equilibrium holds the mass up by tension on its base or by shear
// no soil between the slices can give, and is no mechanism.
struct PolylineRules {
  std::optional<double> upperAngle;  // degrees; empty: 45 + phi'/2 of the upper end's soil
  std::optional<double> lowerAngle;  // degrees; empty: 45 - phi'/2 of the lower end's soil
  double greatestTurn = 60;          // degrees
  double endZone = 0.2;              // a fraction of the mass's width, at each end
};

// The least sliding mass an engineer asks a search to consider, 0 for no limit: its greatest
// depth (of the ground above the surface, in metres), its weight (per metre, in the case's
// units) and its area (in square metres), so that a surficial slip of a few centimetres
// does not stand for the slope.
struct MassFilters {
  double minDepth = 0, minWeight = 0, minArea = 0;
};

// What the slices of a surface say of its mass: its greatest depth, weight and area.
struct MassSize {
  double depth = 0, weight = 0, area = 0;
};
MassSize MassSizeOf(const SlicedSurface& sliced);

// Where a search may look, with what the user gave and what was chosen from the section.
struct SearchLimits {
  Range entry;        // x of the surface's upper end, behind the crest
  Range exit;         // x of its lower end, at or beyond the toe
  double lowest = 0;  // no surface goes below this level
  bool entryGiven = false, exitGiven = false, lowestGiven = false;
  // +1 when the ground falls towards increasing x (the mass slides that way), -1 otherwise.
  int facing = 1;
  PolylineRules rules;
  MassFilters filters;

  // The x range of the surface's left and right ends, whichever is the upper one.
  const Range& LeftEnds() const { return facing > 0 ? entry : exit; }
  const Range& RightEnds() const { return facing > 0 ? exit : entry; }
};

// Two surfaces are distinct mechanisms when their upper ends or their lower ends lie farther
// apart than this along the ground: a fiftieth of the ground's width. The lowest surfaces a
// search reports are distinct mechanisms, not neighbours of one.
double MechanismsApart(const Model& model);

// Whether the ground has two faces (an embankment, a dam): both its ends lie lower than its
// highest point by more than a tenth of its rise.
bool HasTwoFaces(const Model& model);

// The limits of a model where the user gave none: both ends anywhere along the ground, and
// the model's base as the lowest level or, without a base, as far below the ground's lowest
// point as the ground rises above it. Given ranges are clipped to the ground.
SearchLimits ChooseLimits(const Model& model, std::optional<Range> entry, std::optional<Range> exit,
                          std::optional<double> lowest);

// Why a surface tried by a search is not admissible; None when it is. The first reason found
// is the one given, in the order of the rule below.
enum class Refusal : std::uint8_t {
  None,
  // The slicing's own refusals, as SlicingStatus has them.
  NotTwoMeetings,  // the surface does not meet the ground exactly twice
  EmptyMass,       // no soil above the surface between its meetings with the ground
  BelowBase,       // the surface goes below the model's base
  BelowLowest,     // the surface goes below the search's lowest level
  OutsideGround,   // the sliding mass reaches beyond the ground's ends
  InvalidSurface,  // a radius not positive, a polyline whose abscissae do not increase
  WrongFacing,     // the mass would slide the other way than the slope faces
  EntryOutside,    // the upper end lies outside the entry range
  ExitOutside,     // the lower end lies outside the exit range
  // The filters of the mass (MassFilters):
  Shallow,  // the mass is not as deep as the least depth asked
  Light,    // the mass weighs less than the least weight asked
  Small,    // the mass's area is less than the least area asked
  // The kinematic limits of a polyline (PolylineRules):
  SteepUpperEnd,   // the upper end enters the ground more steeply than its limit
  SteepLowerEnd,   // the lower end leaves the ground more steeply than its limit
  SharpTurn,       // two neighbouring segments turn by more than the greatest turn
  NoDrivingForce,  // the method found nothing that drives the mass
  NoConvergence,   // the method ended without a converged k
  NonPositiveK,    // the method converged to k <= 0
  LowMAlpha,       // a base has m_alpha below 0.2
  NegativeNormal,  // a polyline with a negative effective normal force away from its ends
  FaceShear,       // a polyline with a face sheared beyond its strength away from its ends
  // Refusals of the search around the rule: numbers of a polyline whose left end would not
  // lie left of its right one, and a surface the rule admits but whose ranking k, where
  // another method than the rule's gives it, was not found.
  EndsCrossed,
  NoRankingK,
};
inline constexpr std::size_t kRefusalCount = static_cast<std::size_t>(Refusal::NoRankingK) + 1;

// The reason's name in the JSON outputs: "not-two-meetings", "low-m-alpha"...
const char* RefusalKey(Refusal refusal);

// The outcome of ranking one surface: its k when admissible, otherwise why not; and the kinds
// of warning an admissible surface carries, one bit each (1 << WarningKind).
struct RankOutcome {
  double k = 0;
  Refusal refusal = Refusal::None;
  std::uint8_t warnings = 0;
  bool Admissible() const { return refusal == Refusal::None; }
  bool Warns(WarningKind kind) const { return (warnings >> static_cast<int>(kind)) & 1U; }
};

// Surfaces tried, counted by their outcome: the admissible ones under Refusal::None.
class RefusalCounts : public CountsByKind<Refusal, kRefusalCount> {
 public:
  std::uint64_t Admissible() const { return (*this)[Refusal::None]; }
  std::uint64_t Evaluated() const { return Total(); }
  std::uint64_t Refused() const { return Evaluated() - Admissible(); }
};
using SharedRefusalCounts = SharedCounts<RefusalCounts, Refusal>;

// Admissible surfaces counted by each kind of warning they carry; a surface with two kinds is
// counted under both.
inline constexpr std::size_t kWarningKindCount = std::size(kWarningKinds);
using WarningCounts = CountsByKind<WarningKind, kWarningKindCount>;
using SharedWarningCounts = SharedCounts<WarningCounts, WarningKind>;

// Counts each warning kind of an admissible outcome.
template <typename Counts>
void CountWarnings(const RankOutcome& outcome, Counts& counts) {
  if (!outcome.Admissible()) return;
  for (WarningKind kind : kWarningKinds)
    if (outcome.Warns(kind)) counts.Count(kind);
}

// The k of a surface by the ranking method, or why it is not admissible. Called from several
// threads at once.
using RankFunction = std::function<RankOutcome(const Surface&)>;

// A surface is admissible when it slices (it meets the ground exactly twice, its mass is not
// empty, it stays above the base), its upper end lies in the entry range and its lower end in
// the exit range, the method converged to a positive k and no base has m_alpha below 0.2: at
// such a base the methods that divide by m_alpha give a k that means nothing, and a search
// would be drawn to it. A polyline must also keep to the kinematic limits of PolylineRules;
// a negative effective normal force or a face sheared beyond its strength near its ends, and
// a tension between slices anywhere, are warnings of an admissible surface, as on a circle,
// since nearly every critical non-circular surface of a cohesive soil has them in its end
// slices.
RankFunction EngineRanking(const Model& model, Method method, int slices,
                           const SearchLimits& limits);

// The same test on slices already cut and solved, for the outputs of a surface found.
bool IsAdmissible(const Surface& surface, const SlicedSurface& sliced, const MethodResult& result,
                  const SearchLimits& limits);
// Why that test fails, or Refusal::None where it passes.
Refusal RefusalOf(const Surface& surface, const SlicedSurface& sliced, const MethodResult& result,
                  const SearchLimits& limits);
// The reason of a slicing status other than Sliced.
Refusal RefusalOf(SlicingStatus status);
// The part of the test that needs no method: the ranges, the lowest level and the kinematic
// limits of a polyline.
Refusal GeometryRefusalOf(const Surface& surface, const SlicedSurface& sliced,
                          const SearchLimits& limits);
// The greatest angle, in degrees, at which the upper end of a polyline may enter the ground
// and the lower end leave it, on these slices and rules.
double UpperEndLimit(const SlicedSurface& sliced, const PolylineRules& rules);
double LowerEndLimit(const SlicedSurface& sliced, const PolylineRules& rules);

}  // namespace morv::section
