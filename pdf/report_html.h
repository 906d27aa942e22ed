#pragma once

// The calculation report as an editable document beside its PDF: one HTML file, its text,
// tables and verdicts as elements a word processor keeps, its figures as SVG pictures inside
// it, so that the engineer can put the report into a larger "relazione geotecnica".

#include <cairo.h>

#include <functional>
#include <string>

#include "drawing/calculation_report.h"

namespace morv {

// The path of the copy beside a PDF: its ".pdf" ending turned into ".html"; empty where the
// PDF's name has no such ending (a device, a pipe), which then has no copy.
std::string EditableCopyPath(const std::string& pdfPath);

// The picture of a figure's block in its own pixels: its size and its painter; false for a
// block that is no figure, or a figure that cannot be drawn.
struct FigurePainting {
  int width = 0, height = 0;
  std::function<void(cairo_t*)> paint;
};
bool ReportFigurePainting(const ReportBlock& block, FigurePainting& painting);

// The whole document, UTF-8.
std::string ReportHtml(const CalculationReport& report);

}  // namespace morv
