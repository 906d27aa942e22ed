/*
 * Turns ground points in metres into cairo paths through the plot's frame, and draws the water and
 * load marks at positions already in pixels. The soil and the ground line share one path, so their
 * edges coincide; callers fill the soil first, or it would cover half of the line's width.
 */
#include "drawing/slope_marks.h"

#include "drawing/canvas.h"
#include "drawing/number_text.h"

namespace morv::draw {

namespace {

// Adds the path without painting it; the ground must hold at least one point, as front() is read
// unchecked.
void GroundPath(cairo_t* cr, const PlotFrame& frame, const GroundLine& ground) {
  cairo_move_to(cr, frame.PixelX(ground.front().x), frame.PixelY(ground.front().y));
  for (auto point = ground.begin() + 1; point != ground.end(); ++point)
    cairo_line_to(cr, frame.PixelX(point->x), frame.PixelY(point->y));
}

}  // namespace

void FillSoil(cairo_t* cr, const PlotFrame& frame, const GroundLine& ground) {
  const Extent& world = frame.World();
  GroundPath(cr, frame, ground);
  // Lower right corner before lower left, so that the outline does not cross itself.
  cairo_line_to(cr, frame.PixelX(world.xMax), frame.BottomPixelY());
  cairo_line_to(cr, frame.PixelX(world.xMin), frame.BottomPixelY());
  cairo_close_path(cr);
  SetColour(cr, colours::kSoil);
  cairo_fill(cr);
}

void DrawGround(cairo_t* cr, const PlotFrame& frame, const GroundLine& ground) {
  SetColour(cr, colours::kInk);
  cairo_set_line_width(cr, 3);
  GroundPath(cr, frame, ground);
  cairo_stroke(cr);
}

void WaterSign(cairo_t* cr, double tipPixelX, double tipPixelY) {
  cairo_move_to(cr, tipPixelX, tipPixelY - 2);
  cairo_line_to(cr, tipPixelX - 8, tipPixelY - 15);
  cairo_line_to(cr, tipPixelX + 8, tipPixelY - 15);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void LoadArrow(cairo_t* cr, double pixelX, double tailPixelY, double groundPixelY) {
  // The shaft stops 4 pixels above the ground and the head's tip 2, so the thick ground line stays
  // visible.
  Line(cr, pixelX, tailPixelY, pixelX, groundPixelY - 4);
  ArrowHead(cr, pixelX, groundPixelY - 2, 0, 1, 12);
}

void LoadLabel(cairo_t* cr, double pixelX, double tailPixelY, float q) {
  UseFont(cr, 17);
  LabelAt(cr, pixelX, tailPixelY - 8, "q = " + TypedText(q) + " N/m", Horizontal::Centre,
          Vertical::Bottom, colours::kLoad);
}

}  // namespace morv::draw
