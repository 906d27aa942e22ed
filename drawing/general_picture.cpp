// The general analysis drawn to scale: the ground, the slip surface and the water table as
// lines over the sections, the sections and strips numbered, the loads, and k.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/drawing_layout.h"
#include "drawing/number_text.h"
#include "drawing/pictures.h"
#include "drawing/plot_frame.h"
#include "drawing/slope_marks.h"

namespace morv {

namespace {

using namespace draw;

double UnitOf(const std::vector<SectionDrawing>& sections) {
  Extent extent{sections[0].x, sections[0].x, sections[0].zb, sections[0].zb};
  for (const SectionDrawing& section : sections) {
    extent.Include(section.x, section.za);
    extent.Include(section.x, section.zb);
  }
  return std::max({extent.xMax - extent.xMin, extent.yMax - extent.yMin, 1.0}) / 20;
}

Extent WorldOf(const std::vector<SectionDrawing>& sections) {
  const double unit = UnitOf(sections);
  Extent world{sections[0].x, sections[0].x, sections[0].zb, sections[0].zb};
  for (const SectionDrawing& section : sections) {
    world.Include(section.x, section.za);
    world.Include(section.x, section.zb);
    world.Include(section.x, section.zu);
  }
  world.Pad(2 * unit, 0);
  world.yMax += 4 * unit;
  world.yMin -= 1.5 * unit;
  return world;
}

// Water lies over the slip surface where the water table is above it at either end of a strip;
// a table at the slip surface means no water there.
bool StripHasWater(const SectionDrawing& from, const SectionDrawing& to) {
  return from.zu > from.zb || to.zu > to.zb;
}

class GeneralPainter {
 public:
  GeneralPainter(const GeneralDrawing& drawing, const PictureLayout& layout)
      : d_(drawing),
        frame_(PlotFrame::EqualScales(layout.world, layout.box, YAxis::Upwards)),
        ground_(GroundAcross(frame_.World())),
        unit_(UnitOf(drawing.sections)) {}

  void Paint(cairo_t* cr) const {
    frame_.DrawGrid(cr);
    cairo_save(cr);
    frame_.ClipToBox(cr);
    FillSoil(cr, frame_, ground_);
    FillSlidingMass(cr);
    DrawWater(cr);
    DrawSections(cr);
    DrawSlipSurface(cr);
    DrawGround(cr, frame_, ground_);
    DrawLoads(cr);
    NumberStrips(cr);
    LabelSections(cr);
    cairo_restore(cr);
    frame_.DrawAxes(cr, "x (m)", "quota (m)");
    DrawHeader(cr, d_.title, "", d_.k, true);
  }

 private:
  double X(double x) const { return frame_.PixelX(x); }
  double Y(double y) const { return frame_.PixelY(y); }
  const std::vector<SectionDrawing>& Sections() const { return d_.sections; }

  // The ground over the sections, carried on level to both sides of the frame.
  GroundLine GroundAcross(const Extent& world) const {
    GroundLine ground{{world.xMin, Sections().front().za}};
    for (const SectionDrawing& section : Sections()) ground.push_back({section.x, section.za});
    ground.push_back({world.xMax, Sections().back().za});
    return ground;
  }

  void FillSlidingMass(cairo_t* cr) const {
    for (const SectionDrawing& section : Sections()) cairo_line_to(cr, X(section.x), Y(section.za));
    for (auto section = Sections().rbegin(); section != Sections().rend(); ++section)
      cairo_line_to(cr, X(section->x), Y(section->zb));
    cairo_close_path(cr);
    SetColour(cr, colours::kSlidingMass);
    cairo_fill(cr);
  }

  void DrawWater(cairo_t* cr) const {
    for (std::size_t index = 0; index + 1 < Sections().size(); ++index) {
      const SectionDrawing &from = Sections()[index], &to = Sections()[index + 1];
      if (!StripHasWater(from, to)) continue;
      cairo_move_to(cr, X(from.x), Y(from.zu));
      cairo_line_to(cr, X(to.x), Y(to.zu));
      cairo_line_to(cr, X(to.x), Y(to.zb));
      cairo_line_to(cr, X(from.x), Y(from.zb));
      cairo_close_path(cr);
      SetColour(cr, colours::kWaterFill);
      cairo_fill(cr);
      SetColour(cr, colours::kWater);
      cairo_set_line_width(cr, 3);
      Line(cr, X(from.x), Y(from.zu), X(to.x), Y(to.zu));
      // The water's sign a quarter along the strip, clear of the strip's number.
      WaterSign(cr, (3 * X(from.x) + X(to.x)) / 4, (3 * Y(from.zu) + Y(to.zu)) / 4);
    }
  }

  void DrawSections(cairo_t* cr) const {
    SetColour(cr, colours::kColumn);
    cairo_set_line_width(cr, 2);
    for (const SectionDrawing& section : Sections())
      Line(cr, X(section.x), Y(section.zb), X(section.x), Y(section.za));
  }

  void DrawSlipSurface(cairo_t* cr) const {
    SetColour(cr, colours::kSlipSurface);
    cairo_set_line_width(cr, 4);
    for (const SectionDrawing& section : Sections()) cairo_line_to(cr, X(section.x), Y(section.zb));
    cairo_stroke(cr);
  }

  double LoadLength() const { return 1.2 * unit_; }

  // Each section's load as an arrow onto the ground; a strip between two loaded sections
  // carries the load across, as the analysis takes their mean.
  void DrawLoads(cairo_t* cr) const {
    SetColour(cr, colours::kLoad);
    cairo_set_line_width(cr, 2);
    for (std::size_t index = 0; index < Sections().size(); ++index) {
      const SectionDrawing& section = Sections()[index];
      if (section.q <= 0) continue;
      LoadArrow(cr, X(section.x), Y(section.za + LoadLength()), Y(section.za));
      if (index + 1 < Sections().size() && Sections()[index + 1].q > 0) {
        const SectionDrawing& next = Sections()[index + 1];
        Line(cr, X(section.x), Y(section.za + LoadLength()), X(next.x), Y(next.za + LoadLength()));
        for (const double along : {1.0 / 3, 2.0 / 3}) {
          const double x = section.x + (next.x - section.x) * along;
          const double ground = section.za + (next.za - section.za) * along;
          LoadArrow(cr, X(x), Y(ground + LoadLength()), Y(ground));
        }
      }
    }
  }

  void NumberStrips(cairo_t* cr) const {
    UseFont(cr, 22, FontWeight::Bold);
    for (std::size_t index = 0; index + 1 < Sections().size(); ++index) {
      const SectionDrawing &from = Sections()[index], &to = Sections()[index + 1];
      const double x = (from.x + to.x) / 2;
      const double y = (from.za + to.za + from.zb + to.zb) / 4;
      LabelAt(cr, X(x), Y(y), std::to_string(index + 1), Horizontal::Centre, Vertical::Middle,
              colours::kInk);
    }
  }

  // Each section's number over the ground, above its load where it has one.
  void LabelSections(cairo_t* cr) const {
    for (std::size_t index = 0; index < Sections().size(); ++index) {
      const SectionDrawing& section = Sections()[index];
      double above = Y(section.za) - 18;
      if (section.q > 0) {
        const double tail = Y(section.za + LoadLength());
        LoadLabel(cr, X(section.x), tail, section.q);
        above = tail - 8 - 30;
      }
      UseFont(cr, 19);
      LabelAt(cr, X(section.x), above, "sez. " + std::to_string(index + 1), Horizontal::Centre,
              Vertical::Bottom, colours::kColumn);
    }
  }

  const GeneralDrawing& d_;
  PlotFrame frame_;
  GroundLine ground_;
  double unit_;
};

}  // namespace

DrawingOutcome DrawGeneral(const GeneralDrawing& drawing, DrawingFiles& files) {
  if (drawing.sections.size() < 2) {
    files.why = "servono almeno due sezioni per il disegno";
    return DrawingOutcome::NotDrawable;
  }
  const PictureLayout layout = LayoutFor(WorldOf(drawing.sections));
  return WriteSvgAndPng(files, layout.width, layout.height,
                        [&](cairo_t* cr) { GeneralPainter(drawing, layout).Paint(cr); });
}

bool WriteGeneralDrawing(const GeneralDrawing& drawing, const std::string& pathStem,
                         std::string& why) {
  DrawingFiles files{pathStem, ExistingOutput::Replace, {}};
  const DrawingOutcome outcome = DrawGeneral(drawing, files);
  why = files.why;
  return outcome == DrawingOutcome::Written;
}

}  // namespace morv
