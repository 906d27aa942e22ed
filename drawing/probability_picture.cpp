// The plots of a probabilistic analysis: the histogram of k with the fitted normal and
// lognormal densities, the cumulative distribution, the convergence of Pf and beta with the
// samples, and the sensitivities as a tornado of bars.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "drawing/canvas.h"
#include "drawing/number_text.h"
#include "drawing/pictures.h"
#include "drawing/plot_frame.h"

namespace morv {

namespace {

using namespace draw;

constexpr int kWidth = 1400, kHeight = 900;
constexpr PixelBox kBox = {150, 160, 1150, 600};
// The convergence has two plots one above the other.
constexpr PixelBox kUpperBox = {150, 160, 1150, 260};
constexpr PixelBox kLowerBox = {150, 520, 1150, 240};
const Colour kNormalCurve = FromHex(0x1f6fd0);
const Colour kLognormalCurve = FromHex(0x1a9641);
const Colour kBars = FromHex(0xc9b38a);

void Header(cairo_t* cr, const ProbabilityPlotDrawing& plot, const std::string& what) {
  SetColour(cr, colours::kInk);
  UseFont(cr, 28, FontWeight::Bold);
  TextAt(cr, kBox.left, 50, what);
  UseFont(cr, 19);
  TextAt(cr, kBox.left, 84, plot.title);
  TextAt(cr, kBox.left, 112, plot.caption);
}

// A vertical line at k = 1 across the box, labelled at its top inside the box.
void FailureLine(cairo_t* cr, const PlotFrame& frame, const PixelBox& box) {
  if (!(frame.World().xMin < 1 && frame.World().xMax > 1)) return;
  const double x = frame.PixelX(1);
  SetColour(cr, colours::kUnstable);
  cairo_set_line_width(cr, 2.5);
  const double dashes[] = {10, 6};
  cairo_set_dash(cr, dashes, 2, 0);
  Line(cr, x, box.top, x, box.top + box.height);
  cairo_set_dash(cr, nullptr, 0, 0);
  UseFont(cr, 18, FontWeight::Bold);
  LabelAt(cr, x + 8, box.top + 10, "k = 1", Horizontal::Left, Vertical::Top, colours::kUnstable);
}

// The range of k shown: the samples' with a margin, and k = 1 always in it.
Extent KExtent(const ProbabilityPlotDrawing& plot, double yMin, double yMax) {
  double low = std::min(plot.k.front(), 1.0), high = std::max(plot.k.back(), 1.0);
  if (high - low < 1e-6) high = low + 0.1;
  const double margin = (high - low) * 0.05;
  return {low - margin, high + margin, yMin, yMax};
}

double NormalDensity(double x, double mean, double sd) {
  const double z = (x - mean) / sd;
  return std::exp(-z * z / 2) / (sd * std::sqrt(2 * std::numbers::pi));
}

double LognormalDensity(double x, double mean, double sd) {
  if (x <= 0) return 0;
  const double variance = std::log1p((sd / mean) * (sd / mean));
  const double mu = std::log(mean) - variance / 2, sigma = std::sqrt(variance);
  const double z = (std::log(x) - mu) / sigma;
  return std::exp(-z * z / 2) / (x * sigma * std::sqrt(2 * std::numbers::pi));
}

void Curve(cairo_t* cr, const PlotFrame& frame, Colour colour,
           double (*density)(double, double, double), double mean, double sd) {
  SetColour(cr, colour);
  cairo_set_line_width(cr, 3);
  const Extent& world = frame.World();
  for (int step = 0; step <= 400; ++step) {
    const double x = world.xMin + (world.xMax - world.xMin) * step / 400;
    const double y = density(x, mean, sd);
    if (step == 0)
      cairo_move_to(cr, frame.PixelX(x), frame.PixelY(y));
    else
      cairo_line_to(cr, frame.PixelX(x), frame.PixelY(y));
  }
  cairo_stroke(cr);
}

// Legend lines at the top right of the box, one under the other.
void Legend(cairo_t* cr, const PixelBox& box,
            const std::vector<std::pair<Colour, std::string>>& rows) {
  UseFont(cr, 18);
  double y = box.top + 14;
  for (const auto& [colour, text] : rows) {
    const double right = box.left + box.width - 14;
    const double width = TextWidth(cr, text);
    SetColour(cr, colour);
    cairo_set_line_width(cr, 4);
    Line(cr, right - width - 46, y + 10, right - width - 12, y + 10);
    LabelAt(cr, right, y, text, Horizontal::Right, Vertical::Top, colours::kInk);
    y += 28;
  }
}

void PaintHistogram(cairo_t* cr, const ProbabilityPlotDrawing& plot) {
  const std::size_t n = plot.k.size();
  const int bins = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(n))), 10, 60);
  const Extent ks = KExtent(plot, 0, 1);
  const double width = (ks.xMax - ks.xMin) / bins;
  std::vector<double> density(bins, 0.0);
  for (const double k : plot.k)
    density[std::clamp(static_cast<int>((k - ks.xMin) / width), 0, bins - 1)] += 1.0 / (n * width);
  double top = *std::max_element(density.begin(), density.end());
  if (plot.sd > 0) top = std::max(top, NormalDensity(plot.mean, plot.mean, plot.sd));
  const PlotFrame frame(Extent{ks.xMin, ks.xMax, 0, top * 1.25}, kBox, YAxis::Upwards);
  frame.DrawGrid(cr);
  cairo_save(cr);
  frame.ClipToBox(cr);
  for (int bin = 0; bin < bins; ++bin) {
    const double left = frame.PixelX(ks.xMin + bin * width);
    const double right = frame.PixelX(ks.xMin + (bin + 1) * width);
    cairo_rectangle(cr, left, frame.PixelY(density[bin]), right - left,
                    frame.PixelY(0) - frame.PixelY(density[bin]));
    SetColour(cr, kBars);
    cairo_fill_preserve(cr);
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
  }
  if (plot.sd > 0) {
    Curve(cr, frame, kNormalCurve, NormalDensity, plot.mean, plot.sd);
    if (plot.mean > 0) Curve(cr, frame, kLognormalCurve, LognormalDensity, plot.mean, plot.sd);
  }
  FailureLine(cr, frame, kBox);
  if (plot.sd > 0) Legend(cr, kBox, {{kNormalCurve, "normale"}, {kLognormalCurve, "lognormale"}});
  cairo_restore(cr);
  frame.DrawAxes(cr, "k", "densita' di probabilita'");
  Header(cr, plot, "Distribuzione di k (" + std::to_string(n) + " campioni con k)");
}

void PaintCumulative(cairo_t* cr, const ProbabilityPlotDrawing& plot) {
  const std::size_t n = plot.k.size();
  const PlotFrame frame(KExtent(plot, 0, 1.05), kBox, YAxis::Upwards);
  frame.DrawGrid(cr);
  cairo_save(cr);
  frame.ClipToBox(cr);
  SetColour(cr, colours::kSlipSurface);
  cairo_set_line_width(cr, 2.5);
  cairo_move_to(cr, frame.PixelX(frame.World().xMin), frame.PixelY(0));
  for (std::size_t i = 0; i < n; ++i) {
    cairo_line_to(cr, frame.PixelX(plot.k[i]), frame.PixelY(static_cast<double>(i) / n));
    cairo_line_to(cr, frame.PixelX(plot.k[i]), frame.PixelY(static_cast<double>(i + 1) / n));
  }
  cairo_line_to(cr, frame.PixelX(frame.World().xMax), frame.PixelY(1));
  cairo_stroke(cr);
  FailureLine(cr, frame, kBox);
  cairo_restore(cr);
  frame.DrawAxes(cr, "k", "P(k < valore)");
  Header(cr, plot, "Distribuzione cumulata di k");
}

void PaintConvergence(cairo_t* cr, const ProbabilityPlotDrawing& plot) {
  const double last = plot.convergence.back().samples;
  double pfTop = 0, betaLow = 0, betaHigh = 0;
  bool anyBeta = false;
  for (const ProbabilityPlotDrawing::Point& point : plot.convergence) {
    pfTop = std::max(pfTop, point.pf);
    if (!point.beta) continue;
    betaLow = anyBeta ? std::min(betaLow, *point.beta) : *point.beta;
    betaHigh = anyBeta ? std::max(betaHigh, *point.beta) : *point.beta;
    anyBeta = true;
  }
  if (pfTop <= 0) pfTop = 0.01;
  if (betaHigh - betaLow < 0.1) betaHigh = betaLow + 0.1;
  const double margin = (betaHigh - betaLow) * 0.1;
  const PlotFrame upper(Extent{0, last, 0, pfTop * 1.15}, kUpperBox, YAxis::Upwards);
  const PlotFrame lower(Extent{0, last, betaLow - margin, betaHigh + margin}, kLowerBox,
                        YAxis::Upwards);
  for (const PlotFrame* frame : {&upper, &lower}) frame->DrawGrid(cr);
  SetColour(cr, colours::kSlipSurface);
  cairo_set_line_width(cr, 2.5);
  for (std::size_t i = 0; i < plot.convergence.size(); ++i) {
    const ProbabilityPlotDrawing::Point& point = plot.convergence[i];
    const double x = upper.PixelX(point.samples), y = upper.PixelY(point.pf);
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_stroke(cr);
  SetColour(cr, kNormalCurve);
  bool started = false;
  for (const ProbabilityPlotDrawing::Point& point : plot.convergence) {
    if (!point.beta) continue;
    const double x = lower.PixelX(point.samples), y = lower.PixelY(*point.beta);
    if (!started)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
    started = true;
  }
  cairo_stroke(cr);
  upper.DrawAxes(cr, "", "Pf = P(k < 1)");
  lower.DrawAxes(cr, "campioni", "beta (k normale)");
  Header(cr, plot, "Convergenza di Pf e di beta con i campioni");
}

void PaintSensitivity(cairo_t* cr, const ProbabilityPlotDrawing& plot) {
  double low = plot.kAtMeans.value_or(1), high = low;
  for (const ProbabilityPlotDrawing::Bar& bar : plot.bars)
    for (const std::optional<double>& k : {bar.kLow, bar.kHigh})
      if (k) low = std::min(low, *k), high = std::max(high, *k);
  low = std::min(low, 1.0);
  high = std::max(high, 1.0);
  if (high - low < 1e-6) high = low + 0.1;
  const double margin = (high - low) * 0.08;
  // The names take the left part of the picture, the bars the rest.
  UseFont(cr, 18);
  double names = 0;
  for (const ProbabilityPlotDrawing::Bar& bar : plot.bars)
    names = std::max(names, TextWidth(cr, bar.name));
  const double left = std::min(150 + names + 20, 700.0);
  const PixelBox box = {left, kBox.top, kBox.left + kBox.width - left, kBox.height};
  const double rows = std::max<double>(1, static_cast<double>(plot.bars.size()));
  const PlotFrame frame(Extent{low - margin, high + margin, 0, rows}, box, YAxis::Downwards);
  const double step = RoundStep(high - low + 2 * margin, 8);
  SetColour(cr, colours::kGrid);
  cairo_set_line_width(cr, 1);
  for (double x = std::ceil((low - margin) / step) * step; x <= high + margin; x += step)
    Line(cr, frame.PixelX(x), box.top, frame.PixelX(x), box.top + box.height);
  const double rowHeight = box.height / rows;
  for (std::size_t i = 0; i < plot.bars.size(); ++i) {
    const ProbabilityPlotDrawing::Bar& bar = plot.bars[i];
    const double middle = box.top + rowHeight * (i + 0.5);
    SetColour(cr, colours::kInk);
    UseFont(cr, 18);
    TextAt(cr, left - 14, middle, bar.name, Horizontal::Right, Vertical::Middle);
    if (!bar.kLow || !bar.kHigh) {
      TextAt(cr, left + 10, middle, "k non trovato", Horizontal::Left, Vertical::Middle);
      continue;
    }
    const double x1 = frame.PixelX(std::min(*bar.kLow, *bar.kHigh));
    const double x2 = frame.PixelX(std::max(*bar.kLow, *bar.kHigh));
    const double half = std::min(rowHeight * 0.3, 22.0);
    cairo_rectangle(cr, x1, middle - half, std::max(x2 - x1, 1.0), 2 * half);
    SetColour(cr, kBars);
    cairo_fill_preserve(cr);
    SetColour(cr, colours::kInk);
    cairo_stroke(cr);
  }
  cairo_save(cr);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_clip(cr);
  if (plot.kAtMeans) {
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 2);
    Line(cr, frame.PixelX(*plot.kAtMeans), box.top, frame.PixelX(*plot.kAtMeans),
         box.top + box.height);
  }
  FailureLine(cr, frame, box);
  cairo_restore(cr);
  SetColour(cr, colours::kInk);
  cairo_set_line_width(cr, 1);
  cairo_rectangle(cr, box.left, box.top, box.width, box.height);
  cairo_stroke(cr);
  UseFont(cr, 18);
  for (double x = std::ceil((low - margin) / step) * step; x <= high + margin; x += step) {
    Line(cr, frame.PixelX(x), box.top + box.height, frame.PixelX(x), box.top + box.height + 8);
    TextAt(cr, frame.PixelX(x), box.top + box.height + 12, TickText(x, step), Horizontal::Centre,
           Vertical::Top);
  }
  TextAt(cr, box.left + box.width / 2, box.top + box.height + 46,
         "k con la variabile al 10o e al 90o percentile, le altre alla media (linea nera)",
         Horizontal::Centre, Vertical::Top);
  Header(cr, plot, "Sensibilita' di k alle variabili");
}

bool Drawable(const ProbabilityPlotDrawing& plot) {
  switch (plot.kind) {
    case ProbabilityPlotKind::Histogram:
    case ProbabilityPlotKind::Cumulative:
      return !plot.k.empty();
    case ProbabilityPlotKind::Convergence:
      return !plot.convergence.empty() && plot.convergence.back().samples > 0;
    case ProbabilityPlotKind::Sensitivity:
      return !plot.bars.empty();
  }
  return false;
}

Painter PainterOf(const ProbabilityPlotDrawing& plot) {
  return [&plot](cairo_t* cr) {
    SetColour(cr, FromHex(0xffffff));
    cairo_paint(cr);
    switch (plot.kind) {
      case ProbabilityPlotKind::Histogram:
        PaintHistogram(cr, plot);
        break;
      case ProbabilityPlotKind::Cumulative:
        PaintCumulative(cr, plot);
        break;
      case ProbabilityPlotKind::Convergence:
        PaintConvergence(cr, plot);
        break;
      case ProbabilityPlotKind::Sensitivity:
        PaintSensitivity(cr, plot);
        break;
    }
  };
}

}  // namespace

DrawingOutcome DrawProbability(const ProbabilityPlotDrawing& plot, DrawingFiles& files) {
  if (!Drawable(plot)) {
    files.why = "nessun campione con k da disegnare";
    return DrawingOutcome::NotDrawable;
  }
  return WriteSvgAndPng(files, kWidth, kHeight, PainterOf(plot));
}

PictureTexts ProbabilityTexts(const ProbabilityPlotDrawing& plot) {
  if (!Drawable(plot)) return {};
  return TextsOf(kWidth, kHeight, PainterOf(plot));
}

}  // namespace morv
