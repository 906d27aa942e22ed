#pragma once

// The plotting area of a drawing: which rectangle of metres it shows, where on the picture,
// and its axes with ticks at round numbers.

#include <cairo.h>

#include <string>
#include <utility>
#include <vector>

namespace morv::draw {

struct Extent {
  double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
  void Include(double x, double y);
  void Pad(double byX, double byY);
};

struct PixelBox {
  double left = 0, top = 0, width = 0, height = 0;
};

// Depth in the circular method grows downwards, as y does on the picture; a level in the
// general method grows upwards. Either way the axis is numbered by level, growing upwards, so
// that every drawing reads alike.
enum class YAxis { Downwards, Upwards };

class PlotFrame {
 public:
  PlotFrame(const Extent& world, const PixelBox& box, YAxis yAxis);
  // The same, with one scale for both axes: the world is widened along one axis so that it
  // fills the box, centred.
  static PlotFrame EqualScales(const Extent& world, const PixelBox& box, YAxis yAxis);

  double PixelX(double x) const { return box_.left + (x - world_.xMin) * scaleX_; }
  double PixelY(double y) const {
    return yAxis_ == YAxis::Downwards ? box_.top + (y - world_.yMin) * scaleY_
                                      : box_.top + (world_.yMax - y) * scaleY_;
  }
  // The frame's edge on the side of depth: the lowest level, or the greatest depth.
  double BottomPixelY() const {
    return PixelY(yAxis_ == YAxis::Downwards ? world_.yMax : world_.yMin);
  }
  double PixelsPerMetreX() const { return scaleX_; }
  const Extent& World() const { return world_; }

  // A frame of depths numbers its axis by the level of each depth: this level less the depth.
  void SetLevelOfZeroDepth(double level) { levelOfZeroDepth_ = level; }

  void ClipToBox(cairo_t* cr) const;
  // Grid lines at the ticks, drawn first, under everything else.
  void DrawGrid(cairo_t* cr) const;
  // The box, the ticks with their numbers and the axes' names, drawn last.
  void DrawAxes(cairo_t* cr, const std::string& xName, const std::string& yName) const;

 private:
  double StepX() const;
  double StepY() const;
  // The world's y of each tick of the y axis, with the number it shows.
  std::vector<std::pair<double, double>> TicksY() const;

  Extent world_;
  PixelBox box_;
  YAxis yAxis_;
  double scaleX_, scaleY_;
  double levelOfZeroDepth_ = 0;
};

// A round step (1, 2 or 5 times a power of ten) that cuts `span` into about `parts` parts.
double RoundStep(double span, int parts);

}  // namespace morv::draw
