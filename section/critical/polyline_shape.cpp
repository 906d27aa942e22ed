#include "section/critical/polyline_search.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "section/model.h"

namespace morv::section {

namespace {

// The lower convex hull of points sorted by x, by Andrew's monotone chain: a point is dropped
// while it lies on or above the line from the one before it to the next.
Polyline LowerHull(const Polyline& points) {
  Polyline hull;
  for (const Point& point : points) {
    while (hull.size() >= 2) {
      const Point& a = hull[hull.size() - 2];
      const Point& b = hull.back();
      // The cross product of (b - a) and (point - a): not positive when b is not below the
      // line from a to point.
      const double cross = (b.x - a.x) * (point.z - a.z) - (b.z - a.z) * (point.x - a.x);
      if (cross > 0) break;
      hull.pop_back();
    }
    hull.push_back(point);
  }
  return hull;
}

std::uint64_t SplitMix(std::uint64_t value) {
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

}  // namespace

PolylineShape::PolylineShape(const Model& model, const SearchLimits& limits, int vertices)
    : model_(model), limits_(limits), vertices_(std::max(2, vertices)) {}

std::optional<PolylineSurface> PolylineShape::At(const std::vector<double>& numbers) const {
  const Range& left = limits_.LeftEnds();
  const Range& right = limits_.RightEnds();
  const double xLeft = left.low + std::clamp(numbers[0], 0.0, 1.0) * left.Width();
  const double xRight = right.low + std::clamp(numbers[1], 0.0, 1.0) * right.Width();
  if (!(xRight - xLeft > 0.1)) return {};
  const Point first{xLeft, HeightAt(model_.ground, xLeft)};
  const Point last{xRight, HeightAt(model_.ground, xRight)};
  Polyline points{first};
  const int interior = vertices_ - 2;
  for (int vertex = 1; vertex <= interior; ++vertex) {
    const double x = xLeft + (xRight - xLeft) * vertex / (interior + 1);
    const double chord = first.z + (last.z - first.z) * (x - xLeft) / (xRight - xLeft);
    const double top = std::min(chord, HeightAt(model_.ground, x));
    const double depth = std::clamp(numbers[1 + vertex], 0.0, 1.0);
    points.push_back({x, top - depth * std::max(0.0, top - limits_.lowest)});
  }
  points.push_back(last);
  return PolylineSurface{LowerHull(points)};
}

bool ComesBefore(const RankedPolyline& first, const RankedPolyline& second) {
  if (first.k != second.k) return first.k < second.k;
  const Polyline& a = first.surface.points;
  const Polyline& b = second.surface.points;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](const Point& p, const Point& q) {
                                        return std::tie(p.x, p.z) < std::tie(q.x, q.z);
                                      });
}

bool AreDistinct(const PolylineSurface& first, const PolylineSurface& second) {
  constexpr double kApart = 0.25;
  const Polyline& a = first.points;
  const Polyline& b = second.points;
  if (std::abs(a.front().x - b.front().x) > kApart || std::abs(a.back().x - b.back().x) > kApart)
    return true;
  // Between vertices both are straight, so the greatest gap lies at a vertex of one of them.
  const double from = std::max(a.front().x, b.front().x);
  const double to = std::min(a.back().x, b.back().x);
  for (const Polyline* line : {&a, &b})
    for (const Point& vertex : *line)
      if (vertex.x >= from && vertex.x <= to &&
          std::abs(HeightAt(a, vertex.x) - HeightAt(b, vertex.x)) > kApart)
        return true;
  return false;
}

double DrawnNumber(std::uint64_t seed, std::uint64_t index) {
  // The 53 high bits of a hash of the seed and the index, as a fraction.
  const std::uint64_t bits = SplitMix(SplitMix(seed) ^ SplitMix(index + 0x632be59bd9b4e019ULL));
  return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace morv::section
