// The cross-section of `morv check` to scale: the layers in colours with their names, the
// water line, the loads as arrows and every surface with its slices and its lowest k.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "drawing/canvas.h"
#include "drawing/pictures.h"
#include "drawing/section_layers.h"

namespace morv {

namespace {

using namespace section;
using namespace draw;

constexpr int kWidth = 1400;
constexpr double kMargin = 60;

SectionFrame FrameOf(const CrossSectionDrawing& drawing) {
  double lowest = HUGE_VAL;
  for (const auto& surface : drawing.surfaces)
    for (const Slice& s : surface.slices.slices) lowest = std::min(lowest, s.zBase);
  return SectionFrameOf(drawing.model, lowest, kWidth, kMargin, kMargin, HUGE_VAL);
}

// The surface from where it enters the ground to where it leaves it.
void PaintSurfaceLine(cairo_t* cr, const CrossSectionDrawing::DrawnSurface& drawn,
                      const SectionFrame& frame, Colour colour, double width) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, width);
  TraceSurface(cr, drawn.surface, drawn.slices.xEntry, drawn.slices.xExit, frame);
  cairo_stroke(cr);
  // The tension crack the surface ends at, from the ground down to its base.
  if (drawn.slices.cracked) {
    const double x = frame.X(drawn.slices.xCrack);
    const double z = SurfaceHeightAt(drawn.surface, drawn.slices.xCrack);
    Line(cr, x, frame.Y(z + drawn.slices.crackDepth), x, frame.Y(z));
  }
}

void PaintSurface(cairo_t* cr, const CrossSectionDrawing& drawing, const SectionFrame& frame,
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
    for (const double x : {s.xLeft, s.xRight})
      Line(cr, frame.X(x), frame.Y(HeightAt(drawing.model.ground, x)), frame.X(x),
           frame.Y(SurfaceHeightAt(drawn.surface, x)));
  PaintSurfaceLine(cr, drawn, frame, colours::kSlipSurface, 2);
  const Slice& deepest =
      *std::min_element(slices.begin(), slices.end(),
                        [](const Slice& a, const Slice& b) { return a.zBase < b.zBase; });
  char text[160];
  if (drawn.lowestK)
    std::snprintf(text, sizeof text, "%zu: k = %.3f (%s)", i + 1, *drawn.lowestK,
                  drawn.method.c_str());
  else
    std::snprintf(text, sizeof text, "%zu: k non trovato", i + 1);
  UseFont(cr, 13);
  LabelAt(cr, frame.X(deepest.x), frame.Y(deepest.zBase) + 6, text, Horizontal::Centre,
          Vertical::Top, colours::kSlipSurface);
}

// The alternatives first, so that the main surface lies over them.
void PaintSurfaces(cairo_t* cr, const CrossSectionDrawing& drawing, const SectionFrame& frame) {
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
  const SectionFrame frame = FrameOf(drawing);
  std::vector<PixelRect> placed;
  PaintSectionLayers(cr, drawing.model, frame, placed);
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
