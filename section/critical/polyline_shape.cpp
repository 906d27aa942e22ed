#include <algorithm>
#include <cmath>
#include <tuple>

#include "section/critical/polyline_search.h"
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
    : model_(model), limits_(limits), vertices_(std::max(2, vertices)) {
  const auto along = [&](const Range& range) {
    const double a = U(range.low), b = U(range.high);
    return Range{std::min(a, b), std::max(a, b)};
  };
  upper_ = along(limits.entry);
  lower_ = along(limits.exit);
}

std::optional<PolylineSurface> PolylineShape::At(const std::vector<double>& numbers) const {
  if (numbers.size() != static_cast<std::size_t>(Dimensions())) return {};
  const double uUpper = upper_.low + std::clamp(numbers[0], 0.0, 1.0) * upper_.Width();
  const double uLower = lower_.low + std::clamp(numbers[1], 0.0, 1.0) * lower_.Width();
  const double length = uLower - uUpper;
  // The ends must lie apart by more than rounding, or the chord has no direction.
  const double size = model_.ground.back().x - model_.ground.front().x;
  if (!(length > 1e-6 * size)) return {};
  const Point first{uUpper, HeightAt(model_.ground, X(uUpper))};
  const Point last{uLower, HeightAt(model_.ground, X(uLower))};
  Polyline points{first};
  const int interior = vertices_ - 2;
  for (int vertex = 1; vertex <= interior; ++vertex) {
    const double place = std::clamp(numbers[2 * vertex + 1], 0.0, 1.0);
    const double u = uUpper + length * (vertex - 0.5 + place) / (interior + 1);
    const double chord = first.z + (last.z - first.z) * (u - uUpper) / length;
    const double top = std::min(chord, HeightAt(model_.ground, X(u)));
    const double depth = std::clamp(numbers[2 * vertex], 0.0, 1.0);
    points.push_back({u, top - depth * std::max(0.0, top - limits_.lowest)});
  }
  points.push_back(last);
  Polyline hull = LowerHull(points);
  for (Point& vertex : hull) vertex.x = X(vertex.x);
  if (limits_.facing < 0) std::reverse(hull.begin(), hull.end());
  return PolylineSurface{std::move(hull)};
}

std::vector<double> PolylineShape::NumbersOf(const PolylineSurface& surface) const {
  Polyline along = surface.points;
  for (Point& vertex : along) vertex.x = U(vertex.x);
  if (limits_.facing < 0) std::reverse(along.begin(), along.end());
  const auto fraction = [](double value, const Range& range) {
    return range.Width() > 0 ? std::clamp((value - range.low) / range.Width(), 0.0, 1.0) : 0.0;
  };
  std::vector<double> numbers(static_cast<std::size_t>(Dimensions()), 0.5);
  numbers[0] = fraction(along.front().x, upper_);
  numbers[1] = fraction(along.back().x, lower_);
  const double uUpper = upper_.low + numbers[0] * upper_.Width();
  const double uLower = lower_.low + numbers[1] * lower_.Width();
  const double length = uLower - uUpper;
  if (!(length > 0)) return numbers;
  const double zUpper = HeightAt(model_.ground, X(uUpper));
  const double zLower = HeightAt(model_.ground, X(uLower));
  const int interior = vertices_ - 2;
  for (int vertex = 1; vertex <= interior; ++vertex) {
    const double low = uUpper + length * (vertex - 0.5) / (interior + 1);
    const double high = uUpper + length * (vertex + 0.5) / (interior + 1);
    const double middle = 0.5 * (low + high);
    Point chosen{middle, HeightAt(along, middle)};
    double nearest = high - low;
    for (const Point& point : along)
      if (point.x > low && point.x < high && std::abs(point.x - middle) < nearest) {
        nearest = std::abs(point.x - middle);
        chosen = point;
      }
    const double chord = zUpper + (zLower - zUpper) * (chosen.x - uUpper) / length;
    const double top = std::min(chord, HeightAt(model_.ground, X(chosen.x)));
    const double room = top - limits_.lowest;
    numbers[2 * vertex] = room > 0 ? std::clamp((top - chosen.z) / room, 0.0, 1.0) : 0.0;
    numbers[2 * vertex + 1] = std::clamp((chosen.x - low) / (high - low), 0.0, 1.0);
  }
  return numbers;
}

bool ComesBefore(const RankedPolyline& first, const RankedPolyline& second) {
  if (first.k != second.k) return first.k < second.k;
  const Polyline& a = first.surface.points;
  const Polyline& b = second.surface.points;
  return std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(),
      [](const Point& p, const Point& q) { return std::tie(p.x, p.z) < std::tie(q.x, q.z); });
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
