// The cross-section of `morv check` to scale: the layers in colours with their names, the
// water line, the loads as arrows and every surface with its slices and its lowest k.

#include <algorithm>
#include <cmath>

#include "drawing/canvas.h"
#include "drawing/pictures.h"

namespace morv {

namespace {

using namespace section;
using namespace draw;

constexpr int kWidth = 1400;
constexpr double kMargin = 60;

// Soft colours for the layers, from the top down; a case with more layers repeats them.
const Colour kLayerColours[] = {FromHex(0xf1e6cc), FromHex(0xd9c7a0), FromHex(0xc4d6b0),
                                FromHex(0xe3c9c9), FromHex(0xc9d3e3), FromHex(0xe6dcb8)};

struct Frame {
  double xMin, xMax, zMin, zMax, scale;
  int height;
  double X(double x) const { return kMargin + (x - xMin) * scale; }
  double Y(double z) const { return kMargin + (zMax - z) * scale; }
};

Frame FrameOf(const CrossSectionDrawing& drawing) {
  const Model& m = drawing.model;
  double zMin = HUGE_VAL, zMax = -HUGE_VAL;
  for (const Point& p : m.ground) zMin = std::min(zMin, p.z), zMax = std::max(zMax, p.z);
  for (const auto& surface : drawing.surfaces)
    for (const Slice& s : surface.slices.slices) zMin = std::min(zMin, s.zBase);
  if (m.base) zMin = std::min(zMin, *m.base);
  const double xMin = m.ground.front().x, xMax = m.ground.back().x;
  const double depth = zMax - zMin;
  zMin -= 0.1 * depth + 1;
  zMax += 0.15 * (xMax - xMin);
  const double scale = (kWidth - 2 * kMargin) / (xMax - xMin);
  return {xMin, xMax, zMin, zMax, scale,
          static_cast<int>(std::ceil((zMax - zMin) * scale + 2 * kMargin))};
}

// The band of layer k between two neighbouring breaks is bounded by straight lines, so its
// outline through the breaks is exact.
void PaintLayers(cairo_t* cr, const Model& m, const Frame& frame) {
  std::vector<double> xs = m.breaks;
  for (std::size_t k = 0; k < m.layers.size(); ++k) {
    const auto upper = [&](double x) {
      const double ground = HeightAt(m.ground, x);
      return k == 0 || m.layers[k].top.empty() ? ground : std::min(ground, HeightAt(m.layers[k].top, x));
    };
    const auto lower = [&](double x) {
      double below = frame.zMin;
      for (std::size_t j = k + 1; j < m.layers.size(); ++j)
        below = std::max(below, m.layers[j].top.empty() ? HeightAt(m.ground, x)
                                                         : HeightAt(m.layers[j].top, x));
      return std::min(below, upper(x));
    };
    cairo_new_path(cr);
    for (const double x : xs) cairo_line_to(cr, frame.X(x), frame.Y(upper(x)));
    for (auto x = xs.rbegin(); x != xs.rend(); ++x) cairo_line_to(cr, frame.X(*x), frame.Y(lower(*x)));
    cairo_close_path(cr);
    SetColour(cr, kLayerColours[k % std::size(kLayerColours)]);
    cairo_fill(cr);
    // The name where the layer is thickest.
    double best = xs.front(), thickness = -1;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
      const double x = 0.5 * (xs[i] + xs[i + 1]);
      if (upper(x) - lower(x) > thickness) thickness = upper(x) - lower(x), best = x;
    }
    if (thickness > 0) {
      SetColour(cr, colours::kInk);
      UseFont(cr, 14);
      TextAt(cr, frame.X(best), frame.Y(0.5 * (upper(best) + lower(best))),
             m.soils[m.layers[k].soil].name, Horizontal::Centre, Vertical::Middle);
    }
  }
  SetColour(cr, colours::kInk);
  cairo_set_line_width(cr, 2);
  cairo_new_path(cr);
  for (const Point& p : m.ground) cairo_line_to(cr, frame.X(p.x), frame.Y(p.z));
  cairo_stroke(cr);
}

void PaintWaterAndLoads(cairo_t* cr, const Model& m, const Frame& frame) {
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
      const double length = largest > 0 ? 40 * q / largest : 0;
      const double tipY = frame.Y(HeightAt(m.ground, x));
      if (length <= 0) continue;
      Line(cr, frame.X(x), tipY - length, frame.X(x), tipY);
      ArrowHead(cr, frame.X(x), tipY, 0, 1, 6);
    }
  }
}

// The surface from where it enters the ground to where it leaves it.
void PaintSurfaceLine(cairo_t* cr, const CrossSectionDrawing::DrawnSurface& drawn,
                      const Frame& frame, Colour colour, double width) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  cairo_new_path(cr);
  const double xEntry = drawn.slices.xEntry, xExit = drawn.slices.xExit;
  for (int step = 0; step <= 200; ++step) {
    const double x = xEntry + (xExit - xEntry) * step / 200;
    double z;
    if (const auto* polyline = std::get_if<PolylineSurface>(&drawn.surface)) z = HeightAt(polyline->points, x);
    else {
      const Circle& c = std::get<Circle>(drawn.surface);
      z = c.centre.z - std::sqrt(std::max(0.0, c.radius * c.radius - (x - c.centre.x) * (x - c.centre.x)));
    }
    cairo_line_to(cr, frame.X(x), frame.Y(z));
  }
  cairo_stroke(cr);
}

void PaintSurface(cairo_t* cr, const CrossSectionDrawing& drawing, const Frame& frame,
                  std::size_t i) {
  const auto& drawn = drawing.surfaces[i];
  const std::vector<Slice>& slices = drawn.slices.slices;
  if (slices.empty()) return;
  if (drawn.secondary) {
    PaintSurfaceLine(cr, drawn, frame, colours::kSecondarySurface, 1.2);
    return;
  }
  SetColour(cr, colours::kColumn);
  cairo_set_line_width(cr, 0.5);
  for (const Slice& s : slices)
    for (const double x : {s.xLeft, s.xRight}) {
      const section::Surface& surface = drawn.surface;
      double zBase = s.zBase;
      if (const auto* polyline = std::get_if<PolylineSurface>(&surface)) zBase = HeightAt(polyline->points, x);
      else {
        const Circle& c = std::get<Circle>(surface);
        zBase = c.centre.z - std::sqrt(std::max(0.0, c.radius * c.radius - (x - c.centre.x) * (x - c.centre.x)));
      }
      Line(cr, frame.X(x), frame.Y(HeightAt(drawing.model.ground, x)), frame.X(x), frame.Y(zBase));
    }
  PaintSurfaceLine(cr, drawn, frame, colours::kSlipSurface, 2);
  const Slice& deepest = *std::min_element(slices.begin(), slices.end(),
                                           [](const Slice& a, const Slice& b) { return a.zBase < b.zBase; });
  char text[160];
  if (drawn.lowestK)
    std::snprintf(text, sizeof text, "%zu: k = %.3f (%s)", i + 1, *drawn.lowestK, drawn.method.c_str());
  else
    std::snprintf(text, sizeof text, "%zu: k non trovato", i + 1);
  UseFont(cr, 13);
  LabelAt(cr, frame.X(deepest.x), frame.Y(deepest.zBase) + 6, text, Horizontal::Centre,
          Vertical::Top, colours::kSlipSurface);
}

// The alternatives first, so that the main surface lies over them.
void PaintSurfaces(cairo_t* cr, const CrossSectionDrawing& drawing, const Frame& frame) {
  for (const bool secondary : {true, false})
    for (std::size_t i = 0; i < drawing.surfaces.size(); ++i)
      if (drawing.surfaces[i].secondary == secondary) PaintSurface(cr, drawing, frame, i);
}

}  // namespace

bool Drawable(const CrossSectionDrawing& drawing) {
  return drawing.model.built && drawing.model.ground.size() >= 2;
}

PictureSize CrossSectionSize(const CrossSectionDrawing& drawing) {
  if (!Drawable(drawing)) return {};
  return {kWidth, FrameOf(drawing).height};
}

void PaintCrossSection(cairo_t* cr, const CrossSectionDrawing& drawing, Titled titled) {
  if (!Drawable(drawing)) return;
  const Frame frame = FrameOf(drawing);
  PaintLayers(cr, drawing.model, frame);
  PaintWaterAndLoads(cr, drawing.model, frame);
  PaintSurfaces(cr, drawing, frame);
  if (titled == Titled::No) return;
  SetColour(cr, colours::kInk);
  UseFont(cr, 16, FontWeight::Bold);
  TextAt(cr, kMargin, kMargin / 2, drawing.model.description);
}

DrawingOutcome DrawCrossSection(const CrossSectionDrawing& drawing, DrawingFiles& files) {
  if (!Drawable(drawing)) {
    files.why = "sezione non disegnabile";
    return DrawingOutcome::NotDrawable;
  }
  return WriteSvgAndPng(files, kWidth, FrameOf(drawing).height, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PaintCrossSection(cr, drawing, Titled::Yes);
  });
}

}  // namespace morv
