#include "section/critical/ranking.h"

#include <algorithm>
#include <memory>

namespace morv::section {

namespace {

Range Clipped(Range range, const Range& ground) {
  range.low = std::max(range.low, ground.low);
  range.high = std::min(range.high, ground.high);
  return range;
}

}  // namespace

SearchLimits ChooseLimits(const Model& model, std::optional<Range> entry,
                          std::optional<Range> exit, std::optional<double> lowest) {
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

bool IsAdmissible(const Surface& surface, const SlicedSurface& sliced,
                  const MethodResult& result, const SearchLimits& limits) {
  const double upper = sliced.direction > 0 ? sliced.xEntry : sliced.xExit;
  const double lower = sliced.direction > 0 ? sliced.xExit : sliced.xEntry;
  if (sliced.direction != limits.facing) return false;
  if (!limits.entry.Contains(upper) || !limits.exit.Contains(lower)) return false;
  if (!result.k || result.ending != Ending::Converged || !(*result.k > 0)) return false;
  const bool polyline = std::holds_alternative<PolylineSurface>(surface);
  // A polyline's rigorous solution that asks a face for more shear than its soil carries is
  // not the mass's equilibrium: the search would chase the interslice forces' artefact.
  return std::none_of(result.warnings.begin(), result.warnings.end(), [&](const SliceWarning& w) {
    return w.kind == WarningKind::LowMAlpha ||
           (polyline && (w.kind == WarningKind::NegativeNormal || w.kind == WarningKind::FaceShear));
  });
}

RankFunction EngineRanking(const Model& model, Method method, int slices,
                           const SearchLimits& limits) {
  return [&model, method, slices, limits](const Surface& surface) -> std::optional<double> {
    // Each thread keeps its slices and result from one surface to the next, so that a search
    // allocates nothing once they have grown to size.
    thread_local SlicedSurface sliced;
    thread_local MethodResult result;
    const bool byMoments = method == Method::Ordinary || method == Method::Bishop;
    if (SliceSurface(model, surface, slices, sliced,
                     byMoments ? Faces::Skipped : Faces::Measured) != SlicingStatus::Sliced)
      return {};
    Solve(method, sliced, result);
    if (!IsAdmissible(surface, sliced, result, limits)) return {};
    return result.k;
  };
}

}  // namespace morv::section
