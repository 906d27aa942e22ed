#include "drawing/analysis_drawings.h"

#include <utility>

#include "core/circular_tables.h"
#include "core/constants.h"
#include "core/real.h"
#include "core/section_table.h"
#include "core/slice_geometry.h"

namespace morv {

namespace {

// The height of soil over the circle at slice j as the circle gives it, before any review.
float GeometricHeight(const CircularAnalysis& analysis, float j) {
  SliceTable untouched = analysis.slices;
  BuildSliceColumn(untouched, j, analysis.circle, analysis.slope);
  return untouched.z[Slot(j)];
}

}  // namespace

CircularDrawing CircularDrawingOf(std::string title, const CircularAnalysis& analysis) {
  const SliceTable& slices = analysis.slices;
  CircularDrawing drawing;
  drawing.title = std::move(title);
  drawing.L = analysis.slope.L;
  drawing.H = analysis.slope.H;
  drawing.b1 = analysis.circle.b1;
  drawing.b2 = analysis.circle.b2;
  drawing.R = analysis.circle.R;
  drawing.D = analysis.circle.D;
  drawing.E = analysis.circle.E;
  drawing.dX = slices.dX;
  for (float j = 1; j <= slices.n; j = NextNumber(j)) {
    const int slot = Slot(j);
    const float z = slices.z[slot];
    const float h = slices.h[slot];
    drawing.slices.push_back({slices.X[slot], z, h, slices.q[slot],
                              z != GeometricHeight(analysis, j), h != kNoWaterTable});
  }
  drawing.k = slices.k;
  return drawing;
}

GeneralDrawing GeneralDrawingOf(std::string title, const SectionTable& sections) {
  GeneralDrawing drawing;
  drawing.title = std::move(title);
  for (float n = 1; IsSection(n, sections); n = NextNumber(n)) {
    const int slot = Slot(n);
    drawing.sections.push_back({sections.X[slot], sections.za[slot], sections.zb[slot],
                                sections.zu[slot], sections.q[slot]});
  }
  drawing.k = sections.k;
  return drawing;
}

}  // namespace morv
