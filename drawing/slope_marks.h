#pragma once

// The marks that both drawings of an analysis put on the slope alike: the ground line and the
// soil under it, the water's sign and a load's arrow with its value.

#include <cairo.h>

#include <vector>

#include "drawing/plot_frame.h"

namespace morv::draw {

struct WorldPoint {
  double x = 0, y = 0;
};

// The ground in metres, from the frame's left side to its right side: its first and last
// points lie on those sides, the points between are its corners.
using GroundLine = std::vector<WorldPoint>;

// The soil under the ground, down to the frame's bottom edge.
void FillSoil(cairo_t* cr, const PlotFrame& frame, const GroundLine& ground);
void DrawGround(cairo_t* cr, const PlotFrame& frame, const GroundLine& ground);

// A small triangle that stands with its tip on the water table.
void WaterSign(cairo_t* cr, double tipPixelX, double tipPixelY);

// A load as an arrow straight down from its tail onto the ground, in the colour set before.
void LoadArrow(cairo_t* cr, double pixelX, double tailPixelY, double groundPixelY);
// The load's value, centred above the tail of its arrows.
void LoadLabel(cairo_t* cr, double pixelX, double tailPixelY, float q);

}  // namespace morv::draw
