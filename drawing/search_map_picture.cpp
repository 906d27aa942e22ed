// The search's map: the least k over R for each entry and exit point of the grid, as colours
// with their scale, the lines k = 1 and k = 1.3, and the critical point.

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "core/constants.h"
#include "drawing/canvas.h"
#include "drawing/contour.h"
#include "drawing/number_text.h"
#include "drawing/pictures.h"
#include "drawing/plot_frame.h"

namespace morv {

namespace {

using namespace draw;

constexpr int kMapWidth = 1600, kMapHeight = 1150;
constexpr PixelBox kMapBox = {130, 130, 1230, 900};
constexpr double kScaleLeft = 1400, kScaleWidth = 36;
// The contour below the admissible coefficient: the circles that would slide.
constexpr float kUnitCoefficient = 1;
// The colour scale reaches at least from just below k = 1 to well above 1.3, so that a colour
// always means the same safety, and ends this far above the least k found: the very safe
// circles far from the critical one would otherwise take most of the scale.
constexpr double kScaleBottom = 0.9, kScaleTop = 1.6, kScaleReach = 2;

struct Axis {
  double first, step;
  int count;
  double At(int index) const { return first + step * index; }
};

Axis AxisOf(float first, float last, int count) {
  return {first, count > 1 ? (static_cast<double>(last) - first) / (count - 1) : 1.0, count};
}

struct Range {
  double low, high;
  bool clipped;  // some k lie above high, and take its colour
  double FractionOf(double k) const { return std::clamp((k - low) / (high - low), 0.0, 1.0); }
};

Range RangeOf(const std::vector<float>& k) {
  double least = std::numeric_limits<double>::infinity(), most = -least;
  for (const float value : k) {
    if (std::isnan(value)) continue;
    least = std::min(least, static_cast<double>(value));
    most = std::max(most, static_cast<double>(value));
  }
  if (!std::isfinite(least)) return {kScaleBottom, kScaleTop, false};
  const double high = std::max(kScaleTop, std::min(most, std::max(least, 1.3) + kScaleReach));
  return {std::min(kScaleBottom, least), high, most > high};
}

class MapPainter {
 public:
  explicit MapPainter(const SearchMapDrawing& map)
      : map_(map),
        b1_(AxisOf(map.b1First, map.b1Last, map.b1Count)),
        b2_(AxisOf(map.b2First, map.b2Last, map.b2Count)),
        range_(RangeOf(map.k)),
        frame_(Extent{b1_.first - b1_.step / 2, b1_.At(b1_.count - 1) + b1_.step / 2,
                      b2_.first - b2_.step / 2, b2_.At(b2_.count - 1) + b2_.step / 2},
               kMapBox, YAxis::Upwards) {}

  void Paint(cairo_t* cr) const {
    FillCells(cr);
    DrawContour(cr, kUnitCoefficient, true);
    DrawContour(cr, kAdmissibleCoefficient, false);
    MarkCriticalPoint(cr);
    frame_.DrawAxes(cr, "b1 (m), punto R dalla testa del pendio",
                    "b2 (m), punto P dal piede del pendio");
    DrawColourScale(cr);
    DrawHeader(cr);
  }

 private:
  double X(double x) const { return frame_.PixelX(x); }
  double Y(double y) const { return frame_.PixelY(y); }
  float K(int row, int column) const {
    return map_.k[static_cast<std::size_t>(row) * map_.b1Count + column];
  }

  void FillCells(cairo_t* cr) const {
    for (int row = 0; row < b2_.count; ++row) {
      for (int column = 0; column < b1_.count; ++column) {
        const float k = K(row, column);
        SetColour(cr,
                  std::isnan(k) ? colours::kNoValue : KColour(std::min<double>(k, range_.high)));
        const double left = X(b1_.At(column) - b1_.step / 2),
                     right = X(b1_.At(column) + b1_.step / 2);
        const double top = Y(b2_.At(row) + b2_.step / 2), bottom = Y(b2_.At(row) - b2_.step / 2);
        // Half a pixel more on each side, so that no seam shows between neighbouring cells.
        cairo_rectangle(cr, left - 0.5, top - 0.5, right - left + 1, bottom - top + 1);
        cairo_fill(cr);
      }
    }
  }

  void DrawContour(cairo_t* cr, double level, bool dashed) const {
    cairo_save(cr);
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, dashed ? 2.5 : 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double dashes[] = {10, 7};
    if (dashed) cairo_set_dash(cr, dashes, 2, 0);
    for (const GridSegment& segment : ContourSegments(map_.k, map_.b1Count, map_.b2Count, level)) {
      cairo_move_to(cr, X(b1_.first + segment.from.column * b1_.step),
                    Y(b2_.first + segment.from.row * b2_.step));
      cairo_line_to(cr, X(b1_.first + segment.to.column * b1_.step),
                    Y(b2_.first + segment.to.row * b2_.step));
    }
    cairo_stroke(cr);
    cairo_restore(cr);
  }

  void MarkCriticalPoint(cairo_t* cr) const {
    const double x = X(map_.criticalB1), y = Y(map_.criticalB2);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgb(cr, 1, 1, 1);
    Line(cr, x - 14, y - 14, x + 14, y + 14);
    Line(cr, x - 14, y + 14, x + 14, y - 14);
    cairo_set_line_width(cr, 3.5);
    SetColour(cr, colours::kInk);
    Line(cr, x - 13, y - 13, x + 13, y + 13);
    Line(cr, x - 13, y + 13, x + 13, y - 13);
    UseFont(cr, 20, FontWeight::Bold);
    const std::string text = "k min = " + CoefficientText(map_.criticalK) +
                             "  (b1 = " + TypedText(map_.criticalB1) +
                             ", b2 = " + TypedText(map_.criticalB2) + ")";
    const bool onRight = x < kMapBox.left + kMapBox.width * 0.6;
    const bool above = y > kMapBox.top + 40;
    LabelAt(cr, x + (onRight ? 22 : -22), y + (above ? -22 : 22), text,
            onRight ? Horizontal::Left : Horizontal::Right,
            above ? Vertical::Bottom : Vertical::Top, colours::kInk);
  }

  double ScaleY(double k) const {
    return kMapBox.top + kMapBox.height * (1 - range_.FractionOf(k));
  }

  void DrawColourScale(cairo_t* cr) const {
    constexpr int kBands = 240;
    for (int band = 0; band < kBands; ++band) {
      const double top = kMapBox.top + kMapBox.height * band / kBands;
      const double fraction = 1 - (band + 0.5) / kBands;
      SetColour(cr, KColour(range_.low + (range_.high - range_.low) * fraction));
      cairo_rectangle(cr, kScaleLeft, top, kScaleWidth, kMapBox.height / kBands + 0.5);
      cairo_fill(cr);
    }
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, kScaleLeft, kMapBox.top, kScaleWidth, kMapBox.height);
    cairo_stroke(cr);
    UseFont(cr, 18);
    const double step = RoundStep(range_.high - range_.low, 6);
    for (double index = std::ceil(range_.low / step); index * step <= range_.high + 1e-9; ++index) {
      const double y = ScaleY(index * step);
      Line(cr, kScaleLeft + kScaleWidth, y, kScaleLeft + kScaleWidth + 8, y);
      TextAt(cr, kScaleLeft + kScaleWidth + 12, y, FixedText(index * step, step < 0.1 ? 2 : 1),
             Horizontal::Left, Vertical::Middle);
    }
    for (const double level :
         {static_cast<double>(kUnitCoefficient), static_cast<double>(kAdmissibleCoefficient)}) {
      if (level < range_.low || level > range_.high) continue;
      cairo_set_line_width(cr, 3);
      Line(cr, kScaleLeft - 6, ScaleY(level), kScaleLeft + kScaleWidth + 6, ScaleY(level));
    }
    TextAt(cr, kScaleLeft + kScaleWidth / 2, kMapBox.top - 14, "k", Horizontal::Centre);
  }

  void DrawHeader(cairo_t* cr) const {
    SetColour(cr, colours::kInk);
    UseFont(cr, 30, FontWeight::Bold);
    TextAt(cr, kMapBox.left, 50, "k minimo al variare di R per ogni coppia (b1, b2)");
    UseFont(cr, 20);
    std::string legend =
        "x: cerchio critico;  linea continua: k = " + TypedText(kAdmissibleCoefficient) +
        ";  tratteggio: k = " + TypedText(kUnitCoefficient) +
        ";  grigio: nessun cerchio ammissibile";
    if (range_.clipped)
      legend +=
          ";  k oltre " + FixedText(range_.high, 2) + " nel colore di " + FixedText(range_.high, 2);
    TextAt(cr, kMapBox.left, 88, legend);
  }

  const SearchMapDrawing& map_;
  Axis b1_, b2_;
  Range range_;
  PlotFrame frame_;
};

bool MapIsWhole(const SearchMapDrawing& map) {
  return map.b1Count > 0 && map.b2Count > 0 &&
         map.k.size() == static_cast<std::size_t>(map.b1Count) * map.b2Count;
}

}  // namespace

DrawingOutcome DrawSearchMap(const SearchMapDrawing& map, DrawingFiles& files) {
  if (!MapIsWhole(map)) {
    files.why = "mappa della ricerca incompleta";
    return DrawingOutcome::NotDrawable;
  }
  return WritePngOnly(files, kMapWidth, kMapHeight,
                      [&](cairo_t* cr) { MapPainter(map).Paint(cr); });
}

bool WriteSearchMap(const SearchMapDrawing& map, const std::string& pngPath, std::string& why) {
  std::string stem = pngPath;
  if (stem.ends_with(".png")) stem.resize(stem.size() - 4);
  DrawingFiles files{stem, ExistingOutput::Replace, {}};
  const DrawingOutcome outcome = DrawSearchMap(map, files);
  why = files.why;
  return outcome == DrawingOutcome::Written;
}

}  // namespace morv
