#include "drawing/section_layers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace morv::draw {

namespace {

using namespace section;

// Soft colours for the layers, from the top down; a case with more layers repeats them.
const Colour kLayerColours[] = {FromHex(0xf1e6cc), FromHex(0xd9c7a0), FromHex(0xc4d6b0),
                                FromHex(0xe3c9c9), FromHex(0xc9d3e3), FromHex(0xe6dcb8)};

// The margin left and right of the plot.
constexpr double kSideMargin = 60;
// The arrow of the largest load, and the air the frame keeps above the ground for it, in
// pixels.
constexpr double kLongestArrow = 40, kLoadArrowRoom = 48;

}  // namespace

SectionFrame SectionFrameOf(const Model& m, double lowest, int width, double top, double bottom,
                            double tallest) {
  SectionFrame frame;
  double zMin = lowest, zMax = -HUGE_VAL;
  for (const Point& p : m.ground) zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
  if (m.base) zMin = std::min(zMin, *m.base);
  frame.xMin = m.ground.front().x;
  frame.xMax = m.ground.back().x;
  const double depth = zMax - zMin;
  // Water standing above the ground is part of the model too.
  if (m.water.kind == WaterKind::Line)
    for (const Point& p : m.water.line) zMax = std::max(zMax, p.z);
  frame.zMin = zMin - (0.1 * depth + 1);
  // Above the model only a modest band of air, and the room of the loads' arrows: the picture
  // is framed to the model and its surfaces, never to an empty sky.
  const double across = (width - 2 * kSideMargin) / (frame.xMax - frame.xMin);
  const double arrows = m.loads.empty() && m.lineLoads.empty() ? 0 : kLoadArrowRoom / across;
  frame.zMax = zMax + std::max(0.05 * depth + 0.5, arrows);
  frame.scale = std::min(across, tallest / (frame.zMax - frame.zMin));
  frame.left = kSideMargin;
  frame.top = top;
  frame.width = width;
  frame.height =
      static_cast<int>(std::ceil((frame.zMax - frame.zMin) * frame.scale + top + bottom));
  return frame;
}

// The band of layer k between two neighbouring breaks is bounded by straight lines, so its
// outline through the breaks is exact.
void PaintSectionLayers(cairo_t* cr, const Model& m, const SectionFrame& frame,
                        std::vector<PixelRect>& placed) {
  const std::vector<double>& xs = m.breaks;
  for (std::size_t k = 0; k < m.layers.size(); ++k) {
    const auto upper = [&](double x) {
      const double ground = HeightAt(m.ground, x);
      return k == 0 || m.layers[k].top.empty() ? ground
                                               : std::min(ground, HeightAt(m.layers[k].top, x));
    };
    const auto lower = [&](double x) {
      double below = frame.zMin;
      for (std::size_t j = k + 1; j < m.layers.size(); ++j)
        below = std::max(
            below, m.layers[j].top.empty() ? HeightAt(m.ground, x) : HeightAt(m.layers[j].top, x));
      return std::min(below, upper(x));
    };
    cairo_new_path(cr);
    for (const double x : xs) cairo_line_to(cr, frame.X(x), frame.Y(upper(x)));
    for (auto x = xs.rbegin(); x != xs.rend(); ++x)
      cairo_line_to(cr, frame.X(*x), frame.Y(lower(*x)));
    cairo_close_path(cr);
    SetColour(cr, kLayerColours[k % std::size(kLayerColours)]);
    cairo_fill(cr);
    // The name where the layer is thickest, or at the next thickest spot where it stands clear
    // of the names and labels placed before; spots at the quarters of each band between
    // breaks, so that a layer cut into few bands still has several.
    struct Spot {
      double x, thickness;
    };
    std::vector<Spot> spots;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
      for (const double along : {0.5, 0.25, 0.75}) {
        const double x = xs[i] + along * (xs[i + 1] - xs[i]);
        spots.push_back({x, upper(x) - lower(x)});
      }
    std::stable_sort(spots.begin(), spots.end(),
                     [](const Spot& a, const Spot& b) { return a.thickness > b.thickness; });
    SetColour(cr, colours::kInk);
    UseFont(cr, 14);
    const std::string& name = m.soils[m.layers[k].soil].name;
    for (const Spot& spot : spots) {
      if (spot.thickness <= 0) break;
      const double pixelX = frame.X(spot.x);
      const double pixelY = frame.Y(0.5 * (upper(spot.x) + lower(spot.x)));
      const PixelRect box =
          LabelBox(cr, pixelX, pixelY, name, Horizontal::Centre, Vertical::Middle);
      const bool inside = box.left >= frame.X(frame.xMin) && box.right <= frame.PlotRight() &&
                          box.top >= frame.Y(frame.zMax) && box.bottom <= frame.PlotBottom();
      if (!inside || std::any_of(placed.begin(), placed.end(),
                                 [&](const PixelRect& other) { return other.Overlaps(box); }))
        continue;
      TextAt(cr, pixelX, pixelY, name, Horizontal::Centre, Vertical::Middle);
      placed.push_back(box);
      break;
    }
  }
  SetColour(cr, colours::kInk);
  cairo_set_line_width(cr, 2);
  cairo_new_path(cr);
  for (const Point& p : m.ground) cairo_line_to(cr, frame.X(p.x), frame.Y(p.z));
  cairo_stroke(cr);
}

void PaintWaterAndLoads(cairo_t* cr, const Model& m, const SectionFrame& frame) {
  static_assert(kLoadArrowRoom > kLongestArrow, "the frame leaves room above the longest arrow");
  if (m.water.kind == WaterKind::Line) {
    SetColour(cr, colours::kWater);
    cairo_set_line_width(cr, 1.5);
    const double dash[] = {8, 4};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_new_path(cr);
    for (const Point& p : m.water.line) cairo_line_to(cr, frame.X(p.x), frame.Y(p.z));
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
  }
  double largest = 0;
  for (const Load& load : m.loads) largest = std::max({largest, load.q1, load.q2});
  SetColour(cr, colours::kLoad);
  cairo_set_line_width(cr, 1.2);
  for (const Load& load : m.loads) {
    const int arrows = std::max(2, static_cast<int>((load.x2 - load.x1) * frame.scale / 25));
    for (int i = 0; i <= arrows; ++i) {
      const double x = load.x1 + (load.x2 - load.x1) * i / arrows;
      const double q = load.q1 + (load.q2 - load.q1) * i / arrows;
      const double length = largest > 0 ? kLongestArrow * q / largest : 0;
      const double tipY = frame.Y(HeightAt(m.ground, x));
      if (length <= 0) continue;
      Line(cr, frame.X(x), tipY - length, frame.X(x), tipY);
      ArrowHead(cr, frame.X(x), tipY, 0, 1, 6);
    }
  }
  // A line load is one heavier arrow of the longest length, along its force, its tip on the
  // ground, and its H and V beside its tail.
  cairo_set_line_width(cr, 2);
  for (const LineLoad& load : m.lineLoads) {
    const double size = std::hypot(load.H, load.V);
    if (!(size > 0)) continue;
    const double dx = load.H / size, dy = load.V / size;  // in pixels, y downwards
    const double tipX = frame.X(load.x), tipY = frame.Y(HeightAt(m.ground, load.x));
    const double tailX = tipX - kLongestArrow * dx, tailY = tipY - kLongestArrow * dy;
    Line(cr, tailX, tailY, tipX, tipY);
    ArrowHead(cr, tipX, tipY, dx, dy, 8);
    char text[96];
    std::snprintf(text, sizeof text, "H = %.1f, V = %.1f %s", load.H, load.V, ForceUnit(m.units));
    LabelAt(cr, tailX, tailY - 4, text, dx > 0 ? Horizontal::Right : Horizontal::Left,
            Vertical::Baseline, colours::kLoad);
  }
  cairo_set_line_width(cr, 1.2);
}

double SurfaceHeightAt(const section::Surface& surface, double x) {
  if (const auto* polyline = std::get_if<PolylineSurface>(&surface))
    return HeightAt(polyline->points, x);
  const Circle& c = std::get<Circle>(surface);
  const double dx = x - c.centre.x;
  return c.centre.z - std::sqrt(std::max(0.0, c.radius * c.radius - dx * dx));
}

void TraceSurface(cairo_t* cr, const section::Surface& surface, double xFrom, double xTo,
                  const SectionFrame& frame) {
  cairo_new_path(cr);
  if (const auto* polyline = std::get_if<PolylineSurface>(&surface)) {
    // Exact through the vertices between the ends.
    cairo_line_to(cr, frame.X(xFrom), frame.Y(HeightAt(polyline->points, xFrom)));
    for (const Point& p : polyline->points)
      if (p.x > xFrom && p.x < xTo) cairo_line_to(cr, frame.X(p.x), frame.Y(p.z));
    cairo_line_to(cr, frame.X(xTo), frame.Y(HeightAt(polyline->points, xTo)));
    return;
  }
  for (int step = 0; step <= 200; ++step) {
    const double x = xFrom + (xTo - xFrom) * step / 200;
    cairo_line_to(cr, frame.X(x), frame.Y(SurfaceHeightAt(surface, x)));
  }
}

}  // namespace morv::draw
