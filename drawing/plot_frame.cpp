#include "drawing/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "drawing/canvas.h"
#include "drawing/number_text.h"

namespace morv::draw {

namespace {

constexpr double kTickLength = 8;
constexpr double kTickFontSize = 18;

// The multiples of `step` from `first` to `last`, counted rather than summed so that no
// rounding error piles up along the axis.
std::vector<double> Ticks(double first, double last, double step) {
  std::vector<double> ticks;
  const double start = std::ceil(first / step - 1e-9);
  for (double index = start; index * step <= last + step * 1e-9; ++index)
    ticks.push_back(index * step);
  return ticks;
}

}  // namespace

void Extent::Include(double x, double y) {
  xMin = std::min(xMin, x);
  xMax = std::max(xMax, x);
  yMin = std::min(yMin, y);
  yMax = std::max(yMax, y);
}

void Extent::Pad(double byX, double byY) {
  xMin -= byX;
  xMax += byX;
  yMin -= byY;
  yMax += byY;
}

PlotFrame::PlotFrame(const Extent& world, const PixelBox& box, YAxis yAxis)
    : world_(world),
      box_(box),
      yAxis_(yAxis),
      scaleX_(box.width / (world.xMax - world.xMin)),
      scaleY_(box.height / (world.yMax - world.yMin)) {}

PlotFrame PlotFrame::EqualScales(const Extent& world, const PixelBox& box, YAxis yAxis) {
  Extent widened = world;
  const double scale =
      std::min(box.width / (world.xMax - world.xMin), box.height / (world.yMax - world.yMin));
  const double extraX = box.width / scale - (world.xMax - world.xMin);
  const double extraY = box.height / scale - (world.yMax - world.yMin);
  widened.Pad(extraX / 2, extraY / 2);
  return PlotFrame(widened, box, yAxis);
}

void PlotFrame::ClipToBox(cairo_t* cr) const {
  cairo_rectangle(cr, box_.left, box_.top, box_.width, box_.height);
  cairo_clip(cr);
}

double PlotFrame::StepX() const { return RoundStep(world_.xMax - world_.xMin, 10); }
double PlotFrame::StepY() const { return RoundStep(world_.yMax - world_.yMin, 8); }

double RoundStep(double span, int parts) {
  const double raw = span / parts;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power) return factor * power;
  return 10 * power;
}

std::vector<std::pair<double, double>> PlotFrame::TicksY() const {
  std::vector<std::pair<double, double>> ticks;
  if (yAxis_ == YAxis::Upwards) {
    for (const double y : Ticks(world_.yMin, world_.yMax, StepY())) ticks.push_back({y, y});
    return ticks;
  }
  const double lowest = levelOfZeroDepth_ - world_.yMax, highest = levelOfZeroDepth_ - world_.yMin;
  for (const double level : Ticks(lowest, highest, StepY()))
    ticks.push_back({levelOfZeroDepth_ - level, level});
  return ticks;
}

void PlotFrame::DrawGrid(cairo_t* cr) const {
  const double right = box_.left + box_.width, bottom = box_.top + box_.height;
  SetColour(cr, colours::kGrid);
  cairo_set_line_width(cr, 1);
  for (const double x : Ticks(world_.xMin, world_.xMax, StepX()))
    Line(cr, PixelX(x), box_.top, PixelX(x), bottom);
  for (const auto& [y, level] : TicksY()) Line(cr, box_.left, PixelY(y), right, PixelY(y));
}

void PlotFrame::DrawAxes(cairo_t* cr, const std::string& xName, const std::string& yName) const {
  const double bottom = box_.top + box_.height;
  UseFont(cr, kTickFontSize);
  SetColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1);
  for (const double x : Ticks(world_.xMin, world_.xMax, StepX())) {
    Line(cr, PixelX(x), bottom, PixelX(x), bottom + kTickLength);
    TextAt(cr, PixelX(x), bottom + kTickLength + 4, TickText(x, StepX()), Horizontal::Centre,
           Vertical::Top);
  }
  for (const auto& [y, level] : TicksY()) {
    Line(cr, box_.left - kTickLength, PixelY(y), box_.left, PixelY(y));
    TextAt(cr, box_.left - kTickLength - 4, PixelY(y), TickText(level, StepY()), Horizontal::Right,
           Vertical::Middle);
  }
  cairo_rectangle(cr, box_.left, box_.top, box_.width, box_.height);
  cairo_stroke(cr);
  TextAt(cr, box_.left + box_.width / 2, bottom + kTickLength + 34, xName, Horizontal::Centre,
         Vertical::Top);
  cairo_save(cr);
  cairo_translate(cr, box_.left - 72, box_.top + box_.height / 2);
  cairo_rotate(cr, -M_PI / 2);
  TextAt(cr, 0, 0, yName, Horizontal::Centre, Vertical::Middle);
  cairo_restore(cr);
}

}  // namespace morv::draw
