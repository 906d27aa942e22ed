#include "section/critical/ranking.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace morv::section {

namespace {

constexpr double kDegreesPerRadian = 57.295779513082320876798;

Range Clipped(Range range, const Range& ground) {
  range.low = std::max(range.low, ground.low);
  range.high = std::min(range.high, ground.high);
  return range;
}

}  // namespace

bool HasTwoFaces(const Model& model) {
  double top = model.ground.front().z, bottom = top;
  for (const Point& vertex : model.ground) {
    top = std::max(top, vertex.z);
    bottom = std::min(bottom, vertex.z);
  }
  const double margin = (top - bottom) / 10;
  return top - model.ground.front().z > margin && top - model.ground.back().z > margin;
}

double MechanismsApart(const Model& model) {
  return (model.ground.back().x - model.ground.front().x) / 50;
}

SearchLimits ChooseLimits(const Model& model, std::optional<Range> entry, std::optional<Range> exit,
                          std::optional<double> lowest) {
  const Range ground{model.ground.front().x, model.ground.back().x};
  SearchLimits limits;
  limits.entryGiven = entry.has_value();
  limits.exitGiven = exit.has_value();
  limits.lowestGiven = lowest.has_value();
  limits.entry = Clipped(entry.value_or(ground), ground);
  limits.exit = Clipped(exit.value_or(ground), ground);
  // The ranges tell which way the slope faces when they are given; otherwise the ground's
  // ends do.
  if (entry && exit) {
    limits.facing = entry->low + entry->high <= exit->low + exit->high ? 1 : -1;
  } else {
    limits.facing = model.ground.front().z >= model.ground.back().z ? 1 : -1;
  }
  double top = model.ground.front().z, bottom = top;
  for (const Point& vertex : model.ground) {
    top = std::max(top, vertex.z);
    bottom = std::min(bottom, vertex.z);
  }
  const double fallback = bottom - std::max(top - bottom, 1.0);
  limits.lowest = lowest.value_or(model.base.value_or(fallback));
  if (model.base) limits.lowest = std::max(limits.lowest, *model.base);
  return limits;
}

const char* RefusalKey(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "admissible";
    case Refusal::NotTwoMeetings:
      return "not-two-meetings";
    case Refusal::EmptyMass:
      return "empty-mass";
    case Refusal::BelowBase:
      return "below-base";
    case Refusal::BelowLowest:
      return "below-lowest";
    case Refusal::OutsideGround:
      return "outside-ground";
    case Refusal::InvalidSurface:
      return "invalid-surface";
    case Refusal::WrongFacing:
      return "wrong-facing";
    case Refusal::EntryOutside:
      return "entry-outside";
    case Refusal::ExitOutside:
      return "exit-outside";
    case Refusal::Shallow:
      return "shallow";
    case Refusal::Light:
      return "light";
    case Refusal::Small:
      return "small";
    case Refusal::SteepUpperEnd:
      return "steep-upper-end";
    case Refusal::SteepLowerEnd:
      return "steep-lower-end";
    case Refusal::SharpTurn:
      return "sharp-turn";
    case Refusal::NoDrivingForce:
      return "no-driving-force";
    case Refusal::NoConvergence:
      return "no-convergence";
    case Refusal::NonPositiveK:
      return "non-positive-k";
    case Refusal::LowMAlpha:
      return "low-m-alpha";
    case Refusal::NegativeNormal:
      return "negative-normal";
    case Refusal::FaceShear:
      return "face-shear";
    case Refusal::EndsCrossed:
      return "ends-crossed";
    case Refusal::NoRankingK:
      return "no-ranking-k";
  }
  return "";
}

Refusal RefusalOf(SlicingStatus status) {
  switch (status) {
    case SlicingStatus::Sliced:
      return Refusal::None;
    case SlicingStatus::NotTwoMeetings:
      return Refusal::NotTwoMeetings;
    case SlicingStatus::EmptyMass:
      return Refusal::EmptyMass;
    case SlicingStatus::BelowBase:
      return Refusal::BelowBase;
    case SlicingStatus::OutsideGround:
      return Refusal::OutsideGround;
    case SlicingStatus::InvalidSurface:
      return Refusal::InvalidSurface;
  }
  return Refusal::InvalidSurface;
}

MassSize MassSizeOf(const SlicedSurface& sliced) {
  MassSize size;
  for (const Slice& slice : sliced.slices) {
    // The ground above the base at the slice's mid-line, over its width.
    const double height = std::max(0.0, slice.zTop - slice.zBase);
    size.depth = std::max(size.depth, height);
    size.weight += slice.W;
    size.area += height * slice.width;
  }
  return size;
}

double UpperEndLimit(const SlicedSurface& sliced, const PolylineRules& rules) {
  if (rules.upperAngle) return *rules.upperAngle;
  // The active plane of the soil at the upper end: 45 + phi'/2 from the horizontal.
  return 45 + 0.5 * std::atan(sliced.slices.front().tanPhi) * kDegreesPerRadian;
}

double LowerEndLimit(const SlicedSurface& sliced, const PolylineRules& rules) {
  if (rules.lowerAngle) return *rules.lowerAngle;
  // The passive plane of the soil at the lower end: 45 - phi'/2 from the horizontal.
  return 45 - 0.5 * std::atan(sliced.slices.back().tanPhi) * kDegreesPerRadian;
}

namespace {

// A hair over a limit is on it: a surface built on the limit itself must pass.
constexpr double kAngleSlack = 1e-9;

Refusal KinematicRefusal(const Polyline& points, const SlicedSurface& sliced,
                         const PolylineRules& rules) {
  // The end slices' bases, positive where they descend towards the toe: the upper end's
  // enters the ground downwards, the lower end's leaves it upwards.
  const double upper = sliced.slices.front().Alpha() * kDegreesPerRadian;
  const double lower = -sliced.slices.back().Alpha() * kDegreesPerRadian;
  if (upper > UpperEndLimit(sliced, rules) + kAngleSlack) return Refusal::SteepUpperEnd;
  if (lower > LowerEndLimit(sliced, rules) + kAngleSlack) return Refusal::SteepLowerEnd;
  // The turns at the vertices inside the mass, between the segments on either side.
  double before = 0;
  bool first = true;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (points[i].x <= sliced.xEntry || points[i - 1].x >= sliced.xExit) continue;
    const double angle = std::atan2(points[i].z - points[i - 1].z, points[i].x - points[i - 1].x) *
                         kDegreesPerRadian;
    if (!first && std::abs(angle - before) > rules.greatestTurn + kAngleSlack)
      return Refusal::SharpTurn;
    before = angle;
    first = false;
  }
  return Refusal::None;
}

// Whether a warning's slice, or for a face the face (on the slice's side towards the toe),
// lies within the end zone of the mass, where it is only a warning.
bool NearAnEnd(const SlicedSurface& sliced, const SliceWarning& warning,
               const PolylineRules& rules) {
  const Slice& slice = sliced.slices[static_cast<std::size_t>(warning.slice)];
  const bool onFace =
      warning.kind == WarningKind::FaceShear || warning.kind == WarningKind::Tension;
  const double x = onFace ? (sliced.direction > 0 ? slice.xRight : slice.xLeft) : slice.x;
  const double zone = rules.endZone * (sliced.xExit - sliced.xEntry);
  return x - sliced.xEntry <= zone || sliced.xExit - x <= zone;
}

}  // namespace

Refusal GeometryRefusalOf(const Surface& surface, const SlicedSurface& sliced,
                          const SearchLimits& limits) {
  const double upper = sliced.direction > 0 ? sliced.xEntry : sliced.xExit;
  const double lower = sliced.direction > 0 ? sliced.xExit : sliced.xEntry;
  if (sliced.direction != limits.facing) return Refusal::WrongFacing;
  if (!limits.entry.Contains(upper)) return Refusal::EntryOutside;
  if (!limits.exit.Contains(lower)) return Refusal::ExitOutside;
  // A circle's grid puts its bottom on the lowest level itself, so a hair below it counts as
  // on it; a polyline can reach below it only at an end, where the ground itself lies lower.
  constexpr double kOnTheLevel = 1e-6;
  if (LowestLevel(surface, sliced.xEntry, sliced.xExit) < limits.lowest - kOnTheLevel)
    return Refusal::BelowLowest;
  const MassFilters& filters = limits.filters;
  if (filters.minDepth > 0 || filters.minWeight > 0 || filters.minArea > 0) {
    const MassSize size = MassSizeOf(sliced);
    if (size.depth < filters.minDepth) return Refusal::Shallow;
    if (size.weight < filters.minWeight) return Refusal::Light;
    if (size.area < filters.minArea) return Refusal::Small;
  }
  if (const auto* polyline = std::get_if<PolylineSurface>(&surface))
    return KinematicRefusal(polyline->points, sliced, limits.rules);
  return Refusal::None;
}

namespace {

Refusal MethodRefusal(const Surface& surface, const SlicedSurface& sliced,
                      const MethodResult& result, const SearchLimits& limits) {
  if (result.ending == Ending::NoDrivingForce) return Refusal::NoDrivingForce;
  if (result.ending == Ending::NegativeResistance) return Refusal::NonPositiveK;
  if (result.ending == Ending::NonPositiveMAlpha) return Refusal::LowMAlpha;
  if (!result.k || result.ending != Ending::Converged) return Refusal::NoConvergence;
  if (!(*result.k > 0)) return Refusal::NonPositiveK;
  const bool polyline = std::holds_alternative<PolylineSurface>(surface);
  for (const SliceWarning& w : result.warnings) {
    if (w.kind == WarningKind::LowMAlpha) return Refusal::LowMAlpha;
    if (!polyline || NearAnEnd(sliced, w, limits.rules)) continue;
    if (w.kind == WarningKind::NegativeNormal) return Refusal::NegativeNormal;
    if (w.kind == WarningKind::FaceShear) return Refusal::FaceShear;
  }
  return Refusal::None;
}

std::uint8_t WarningBits(const MethodResult& result) {
  std::uint8_t bits = 0;
  for (const SliceWarning& w : result.warnings)
    bits = static_cast<std::uint8_t>(bits | (1U << static_cast<int>(w.kind)));
  return bits;
}

}  // namespace

Refusal RefusalOf(const Surface& surface, const SlicedSurface& sliced, const MethodResult& result,
                  const SearchLimits& limits) {
  const Refusal geometry = GeometryRefusalOf(surface, sliced, limits);
  if (geometry != Refusal::None) return geometry;
  return MethodRefusal(surface, sliced, result, limits);
}

bool IsAdmissible(const Surface& surface, const SlicedSurface& sliced, const MethodResult& result,
                  const SearchLimits& limits) {
  return RefusalOf(surface, sliced, result, limits) == Refusal::None;
}

RankFunction EngineRanking(const Model& model, Method method, int slices,
                           const SearchLimits& limits) {
  return [&model, method, slices, limits](const Surface& surface) -> RankOutcome {
    // Each thread keeps its slices and result from one surface to the next, so that a search
    // allocates nothing once they have grown to size.
    thread_local SlicedSurface sliced;
    thread_local MethodResult result;
    // Only the full-equilibrium methods find interslice forces to check against the faces.
    const bool faces = MethodBalances(method) == Balances::Both;
    const SlicingStatus status =
        SliceSurface(model, surface, slices, sliced, faces ? Faces::Measured : Faces::Skipped);
    if (status != SlicingStatus::Sliced) return {0, RefusalOf(status)};
    // What the slices alone refuse costs no solution.
    if (const Refusal geometry = GeometryRefusalOf(surface, sliced, limits);
        geometry != Refusal::None)
      return {0, geometry};
    Solve(method, sliced, result);
    const Refusal refusal = MethodRefusal(surface, sliced, result, limits);
    if (refusal != Refusal::None) return {0, refusal};
    return {*result.k, Refusal::None, WarningBits(result)};
  };
}

}  // namespace morv::section
