#include "drawing/drawing_layout.h"

#include <algorithm>

#include "core/constants.h"
#include "drawing/canvas.h"
#include "drawing/number_text.h"

namespace morv::draw {

namespace {

constexpr double kLeftMargin = 130, kRightMargin = 50, kTopMargin = 120, kBottomMargin = 110;
constexpr double kLeastPlotHeight = 480, kGreatestPlotHeight = 1300;
constexpr double kFootnoteSize = 17, kFootnoteLine = 24;

}  // namespace

PictureLayout LayoutFor(const Extent& world, std::size_t footnoteLines) {
  PictureLayout layout;
  layout.world = world;
  const double plotWidth = kPictureWidth - kLeftMargin - kRightMargin;
  const double proportional = plotWidth * (world.yMax - world.yMin) / (world.xMax - world.xMin);
  const double plotHeight = std::clamp(proportional, kLeastPlotHeight, kGreatestPlotHeight);
  layout.box = {kLeftMargin, kTopMargin, plotWidth, plotHeight};
  const double extra =
      kFootnoteLine * static_cast<double>(std::max<std::size_t>(footnoteLines, 1) - 1);
  layout.height = static_cast<int>(kTopMargin + plotHeight + kBottomMargin + extra);
  return layout;
}

void DrawHeader(cairo_t* cr, const std::string& title, const std::string& caption, float k,
                bool kComputed) {
  SetColour(cr, colours::kInk);
  UseFont(cr, 30, FontWeight::Bold);
  TextAt(cr, kLeftMargin, 50, title);
  if (!caption.empty()) {
    UseFont(cr, 22);
    TextAt(cr, kLeftMargin, 88, caption);
  }
  UseFont(cr, 30, FontWeight::Bold);
  const double right = kPictureWidth - kRightMargin;
  if (!kComputed) {
    SetColour(cr, colours::kNoValue);
    TextAt(cr, right, 50, "k non calcolato", Horizontal::Right);
    return;
  }
  const bool stable = k >= kAdmissibleCoefficient;
  SetColour(cr, stable ? colours::kStable : colours::kUnstable);
  TextAt(cr, right, 50, "k = " + CoefficientText(k) + (stable ? "  STABILE" : "  INSTABILE"),
         Horizontal::Right);
  UseFont(cr, 20);
  const std::string admissible = TypedText(kAdmissibleCoefficient);
  TextAt(cr, right, 88, (stable ? "k >= " : "k < ") + admissible, Horizontal::Right);
}

void DrawFootnote(cairo_t* cr, const PictureLayout& layout, const std::string& text) {
  SetColour(cr, colours::kInk);
  UseFont(cr, kFootnoteSize);
  TextAt(cr, kLeftMargin, layout.height - 14, text);
}

std::vector<std::string> FootnoteLines(const std::vector<std::string>& parts) {
  // Measured on a scratch surface in the footnote's font, before the picture's size is known.
  const Surface scratch(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
  const Context cr(cairo_create(scratch.get()));
  UseFont(cr.get(), kFootnoteSize);
  const double width = kPictureWidth - kLeftMargin - kRightMargin;
  std::vector<std::string> lines;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!lines.empty() && TextWidth(cr.get(), lines.back() + "; " + part) <= width)
      lines.back() += "; " + part;
    else
      lines.push_back(part);
  }
  return lines;
}

void DrawFootnoteLines(cairo_t* cr, const PictureLayout& layout,
                       const std::vector<std::string>& lines) {
  SetColour(cr, colours::kInk);
  UseFont(cr, kFootnoteSize);
  double baseline = layout.height - 14 - kFootnoteLine * static_cast<double>(lines.size());
  for (const std::string& line : lines) TextAt(cr, kLeftMargin, baseline += kFootnoteLine, line);
}

}  // namespace morv::draw
