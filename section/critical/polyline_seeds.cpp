// The surfaces an engineer tries first, from which the non-circular search starts besides its
// drawn ones. They are built along the sliding direction (u = facing * x) so that a mirrored
// section gives the mirrored seeds.

#include <algorithm>
#include <cmath>

#include "section/critical/column.h"
#include "section/critical/polyline_search.h"

namespace morv::section {

namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295769237;

// Where the seeds' ends lie in their ranges, and the depths of the arcs through a ground
// vertex, as a fraction of their chord.
constexpr double kEndFractions[] = {0.1, 0.3, 0.5, 0.7, 0.9};
constexpr double kArcDepths[] = {0.1, 0.2, 0.35};

class Along {
 public:
  Along(const Model& model, const SearchLimits& limits) : model_(model), facing_(limits.facing) {}
  double X(double u) const { return facing_ * u; }
  double Ground(double u) const { return HeightAt(model_.ground, X(u)); }
  // The range in u of a range in x.
  Range Of(const Range& range) const {
    return {std::min(facing_ * range.low, facing_ * range.high),
            std::max(facing_ * range.low, facing_ * range.high)};
  }
  // A polyline given in u, as a surface in x.
  PolylineSurface Surface(Polyline points) const {
    for (Point& point : points) point.x = X(point.x);
    if (facing_ < 0) std::reverse(points.begin(), points.end());
    return {std::move(points)};
  }
  // phi' of the soil just below the ground at u, in degrees.
  double PhiBelowGround(double u, double depth) const {
    const Soil& soil =
        model_.soils[static_cast<std::size_t>(SoilAt(model_, X(u), Ground(u) - depth))];
    return soil.strength == Strength::Drained ? soil.phi : 0;
  }

 private:
  const Model& model_;
  int facing_;
};

// The polyline inscribed in a circle between its meetings with the ground, at equal angles.
void Inscribed(const Model& model, const Circle& circle, std::vector<PolylineSurface>& out) {
  SlicedSurface sliced;
  if (SliceSurface(model, circle, 1, sliced, Faces::Skipped) != SlicingStatus::Sliced) return;
  const double r = circle.radius;
  const double from = std::asin(std::clamp((sliced.xEntry - circle.centre.x) / r, -1.0, 1.0));
  const double to = std::asin(std::clamp((sliced.xExit - circle.centre.x) / r, -1.0, 1.0));
  constexpr int kPoints = 24;
  PolylineSurface surface;
  for (int i = 0; i <= kPoints; ++i) {
    const double angle = from + (to - from) * i / kPoints;
    const double x = i == 0         ? sliced.xEntry
                     : i == kPoints ? sliced.xExit
                                    : circle.centre.x + r * std::sin(angle);
    const double z =
        i == 0 || i == kPoints ? HeightAt(model.ground, x) : circle.centre.z - r * std::cos(angle);
    surface.points.push_back({x, z});
  }
  out.push_back(std::move(surface));
}

// Where the line from (u0, z0) at `slope` (dz/du) first meets `level`, searched towards
// `towards`; NaN when it does not.
template <typename Level>
double Meeting(double u0, double z0, double slope, double towards, const Level& level) {
  const auto gap = [&](double u) { return z0 + slope * (u - u0) - level(u); };
  if (!(gap(u0) > 0) || !(gap(towards) < 0)) return NAN;
  double a = u0, b = towards;
  for (int i = 0; i < 60; ++i) {
    const double middle = 0.5 * (a + b);
    (gap(middle) > 0 ? a : b) = middle;
  }
  return 0.5 * (a + b);
}

// Blocks along a level: down from an entry point at the active angle of the soil there, along
// the level, and up to an exit point at the passive angle of the soil there.
template <typename Level>
void Blocks(const Along& along, const Range& upper, const Range& lower, const Level& level,
            double depth, std::vector<PolylineSurface>& out) {
  for (const double fu : kEndFractions)
    for (const double fl : kEndFractions) {
      const double uEntry = upper.low + fu * upper.Width();
      const double uExit = lower.low + fl * lower.Width();
      if (!(uExit > uEntry)) continue;
      const double active = (45 + 0.5 * along.PhiBelowGround(uEntry, depth)) * kRadiansPerDegree;
      const double passive = (45 - 0.5 * along.PhiBelowGround(uExit, depth)) * kRadiansPerDegree;
      const double uDown = Meeting(uEntry, along.Ground(uEntry), -std::tan(active), uExit, level);
      const double uUp = Meeting(uExit, along.Ground(uExit), std::tan(passive), uEntry, level);
      if (!std::isfinite(uDown) || !std::isfinite(uUp) || !(uUp > uDown)) continue;
      Polyline points{{uEntry, along.Ground(uEntry)}};
      constexpr int kAlong = 8;
      for (int i = 0; i <= kAlong; ++i) {
        const double u = uDown + (uUp - uDown) * i / kAlong;
        points.push_back({u, level(u)});
      }
      points.push_back({uExit, along.Ground(uExit)});
      out.push_back(along.Surface(std::move(points)));
    }
}

// Arcs from each entry point to a ground vertex of the exit range, sagging below their chord.
void ThroughVertices(const Model& model, const Along& along, const Range& upper, const Range& lower,
                     double lowest, std::vector<PolylineSurface>& out) {
  for (const Point& vertex : model.ground) {
    const double uVertex = along.Of({vertex.x, vertex.x}).low;
    if (!lower.Contains(uVertex)) continue;
    for (const double fu : kEndFractions) {
      const double uEntry = upper.low + fu * upper.Width();
      if (!(uVertex > uEntry)) continue;
      const double zEntry = along.Ground(uEntry);
      const double chord = std::hypot(uVertex - uEntry, vertex.z - zEntry);
      for (const double sag : kArcDepths) {
        Polyline points;
        constexpr int kPoints = 12;
        for (int i = 0; i <= kPoints; ++i) {
          const double t = static_cast<double>(i) / kPoints;
          const double u = uEntry + (uVertex - uEntry) * t;
          const double z = zEntry + (vertex.z - zEntry) * t - 4 * sag * chord * t * (1 - t);
          points.push_back({u, std::max(z, lowest)});
        }
        out.push_back(along.Surface(std::move(points)));
      }
    }
  }
}

}  // namespace

std::vector<PolylineSurface> SeedSurfaces(const Model& model, const SearchLimits& limits,
                                          const std::vector<Circle>& circles) {
  std::vector<PolylineSurface> seeds;
  // The polyline inscribed in each circle lies inside its arc, the more so with fewer
  // vertices: the same polylines of concentric circles a little larger lie across the arc,
  // where a filter of the mass's depth or a kinematic limit would refuse the inscribed one.
  for (const Circle& circle : circles)
    for (const double larger : {1.0, 1.02, 1.05})
      Inscribed(model, {circle.centre, circle.radius * larger}, seeds);
  const Along along(model, limits);
  const Range upper = along.Of(limits.entry), lower = along.Of(limits.exit);
  double top = model.ground.front().z, bottom = top;
  for (const Point& vertex : model.ground) {
    top = std::max(top, vertex.z);
    bottom = std::min(bottom, vertex.z);
  }
  // Just above and just below a boundary, by a thousandth of the section's height, so that
  // the block's base lies in the soil on either side.
  const double hair = 1e-3 * std::max(top - limits.lowest, 1e-9);
  for (std::size_t layer = 1; layer < model.layers.size(); ++layer) {
    const Polyline& boundary = model.layers[layer].top;
    if (boundary.empty()) continue;
    for (const double side : {hair, -hair}) {
      const auto level = [&](double u) {
        return std::max(HeightAt(boundary, along.X(u)) + side, limits.lowest);
      };
      Blocks(along, upper, lower, level, hair, seeds);
    }
  }
  const auto lowest = [&](double) { return limits.lowest + hair; };
  Blocks(along, upper, lower, lowest, hair, seeds);
  ThroughVertices(model, along, upper, lower, limits.lowest, seeds);
  return seeds;
}

}  // namespace morv::section
