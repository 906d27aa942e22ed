// The search's map: the least k over R for each entry and exit point of the grid, as colours
// with their scale, the labelled lines of equal k, the critical point and the warnings of a
// critical circle on a limit of the search.

#include <string>

#include "drawing/canvas.h"
#include "drawing/k_map.h"
#include "drawing/number_text.h"
#include "drawing/pictures.h"
#include "drawing/plot_frame.h"

namespace morv {

namespace {

using namespace draw;

constexpr int kMapWidth = 1600, kMapHeight = 1150;
constexpr PixelBox kMapBox = {130, 130, 1230, 900};
constexpr PixelBox kScaleBox = {1400, 130, 36, 900};
// Each warning under the map makes the picture this much taller.
constexpr double kWarningLine = 28;

struct Axis {
  double first, step;
  int count;
  double At(int index) const { return first + step * index; }
};

Axis AxisOf(float first, float last, int count) {
  return {first, count > 1 ? (static_cast<double>(last) - first) / (count - 1) : 1.0, count};
}

int MapHeight(const SearchMapDrawing& map) {
  return kMapHeight + static_cast<int>(kWarningLine * map.warnings.size());
}

class MapPainter {
 public:
  explicit MapPainter(const SearchMapDrawing& map)
      : map_(map),
        b1_(AxisOf(map.b1First, map.b1Last, map.b1Count)),
        b2_(AxisOf(map.b2First, map.b2Last, map.b2Count)),
        range_(KRangeOf(map.k)),
        frame_(Extent{b1_.first - b1_.step / 2, b1_.At(b1_.count - 1) + b1_.step / 2,
                      b2_.first - b2_.step / 2, b2_.At(b2_.count - 1) + b2_.step / 2},
               kMapBox, YAxis::Upwards) {}

  void Paint(cairo_t* cr) const {
    FillCells(cr);
    std::vector<PixelRect> placed;
    cairo_save(cr);
    frame_.ClipToBox(cr);
    MarkCriticalPoint(cr, placed);
    DrawLabelledIsolines(
        cr, map_.k, map_.b1Count, map_.b2Count,
        [&](double column, double row, double& pixelX, double& pixelY) {
          pixelX = X(b1_.first + column * b1_.step);
          pixelY = Y(b2_.first + row * b2_.step);
        },
        kMapBox, placed);
    cairo_restore(cr);
    frame_.DrawAxes(cr, "b1 (m), punto R dalla testa del pendio",
                    "b2 (m), punto P dal piede del pendio");
    DrawKScale(cr, range_, kScaleBox);
    DrawHeader(cr);
    DrawWarnings(cr, kMapBox.left, kMapHeight - 45, map_.warnings, 20);
  }

 private:
  double X(double x) const { return frame_.PixelX(x); }
  double Y(double y) const { return frame_.PixelY(y); }

  void FillCells(cairo_t* cr) const {
    FillKCells(cr, frame_, map_.k, b1_.count, b2_.count, {b1_.first, b1_.step, b2_.first, b2_.step},
               range_);
  }

  // The cross and its label, placed first, so that the isolines' labels keep clear of both.
  void MarkCriticalPoint(cairo_t* cr, std::vector<PixelRect>& placed) const {
    const double x = X(map_.criticalB1), y = Y(map_.criticalB2);
    DrawCriticalCross(cr, x, y, 13, 3.5);
    UseFont(cr, 20, FontWeight::Bold);
    const std::string text = "k min = " + CoefficientText(map_.criticalK) +
                             "  (b1 = " + TypedText(map_.criticalB1) +
                             ", b2 = " + TypedText(map_.criticalB2) + ")";
    const bool onRight = x < kMapBox.left + kMapBox.width * 0.6;
    const bool above = y > kMapBox.top + 40;
    placed.push_back(LabelAt(cr, x + (onRight ? 22 : -22), y + (above ? -22 : 22), text,
                             onRight ? Horizontal::Left : Horizontal::Right,
                             above ? Vertical::Bottom : Vertical::Top, colours::kInk));
    placed.push_back({x - 16, y - 16, x + 16, y + 16});
  }

  void DrawHeader(cairo_t* cr) const {
    SetColour(cr, colours::kInk);
    UseFont(cr, 30, FontWeight::Bold);
    TextAt(cr, kMapBox.left, 50, "k minimo al variare di R per ogni coppia (b1, b2)");
    UseFont(cr, 19);
    TextAt(cr, kMapBox.left, 84,
           "x: cerchio critico;  grigio: nessun cerchio ammissibile" + ClippedRangeLegend(range_));
    TextAt(cr, kMapBox.left, 110, IsolineLegend());
  }

  const SearchMapDrawing& map_;
  Axis b1_, b2_;
  KRange range_;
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
  return WritePngOnly(files, kMapWidth, MapHeight(map),
                      [&](cairo_t* cr) { MapPainter(map).Paint(cr); });
}

draw::PictureTexts SearchMapTexts(const SearchMapDrawing& map) {
  if (!MapIsWhole(map)) return {};
  return TextsOf(kMapWidth, MapHeight(map), [&](cairo_t* cr) { MapPainter(map).Paint(cr); });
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
