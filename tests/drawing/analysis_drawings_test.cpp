// The drawing of an analysis is made from the values the analysis used, and marks what the
// review changed.

#include "drawing/analysis_drawings.h"

#include <gtest/gtest.h>

#include "core/circular_tables.h"
#include "core/fellenius_forces.h"
#include "core/section_table.h"
#include "core/slice_geometry.h"

namespace morv {
namespace {

// The worked example's circle: L = 10, H = 5, b1 = 2, b2 = 3, R = 12, five slices.
CircularAnalysis WorkedExample() {
  CircularAnalysis analysis;
  // The fourth and fifth values are one angle in degrees and in radians, 30 * 0.01745 = 0.5235, so
  // they must be changed together.
  analysis.slope = {10, 5, 18000, 30, 30 * 0.01745f, 10000};
  analysis.circle.b1 = 2;
  analysis.circle.b2 = 3;
  analysis.circle.R = 12;
  SetNoWaterTable(analysis.slices);
  analysis.slices.n = 5;
  // These three calls work on the same circle in turn, and the slice width and columns below are
  // taken from the result, so the order matters.
  MeasureChord(analysis.circle, analysis.slope);
  AddRadiusMargin(analysis.circle);
  FitCircle(analysis.circle, analysis.slope);
  analysis.slices.dX = SliceWidth(analysis.circle, analysis.slope, 5);
  // A float counter holds small whole numbers exactly, so this runs for 1 to 5 and still serves as
  // the index.
  for (float j = 1; j <= 5; ++j)
    BuildSliceColumn(analysis.slices, j, analysis.circle, analysis.slope);
  return analysis;
}

TEST(CircularDrawingOf, CarriesTheAnalysedValuesAndMarksOnlyWhatTheReviewChanged) {
  CircularAnalysis analysis = WorkedExample();
  // The changes come after the columns are built, as a review's would, and before the forces, so
  // that k belongs to the changed values.
  analysis.slices.z[2] = 3;     // slice 2 typed over
  analysis.slices.h[4] = 1.5f;  // slice 4 given a water table
  analysis.slices.q[1] = 5000;
  ASSERT_EQ(ComputeForces(analysis.slices, analysis.circle, 0.07f), CoefficientOutcome::Computed);

  const CircularDrawing drawing = CircularDrawingOf("Pendio di prova", analysis);
  EXPECT_EQ(drawing.title, "Pendio di prova");
  EXPECT_EQ(drawing.D, analysis.circle.D);
  EXPECT_EQ(drawing.E, analysis.circle.E);
  EXPECT_EQ(drawing.k, analysis.slices.k);
  ASSERT_EQ(drawing.slices.size(), 5u);
  for (int j = 1; j <= 5; ++j) {
    // The analysis tables count slices from 1, the drawing's vector from 0.
    const SliceDrawing& slice = drawing.slices[j - 1];
    EXPECT_EQ(slice.X, analysis.slices.X[j]) << j;
    EXPECT_EQ(slice.z, analysis.slices.z[j]) << j;
    EXPECT_EQ(slice.h, analysis.slices.h[j]) << j;
    EXPECT_EQ(slice.q, analysis.slices.q[j]) << j;
    // Slice 1 had its load changed too, yet it carries neither mark: q is passed on without one.
    EXPECT_EQ(slice.zCorrected, j == 2) << j;
    EXPECT_EQ(slice.hCorrected, j == 4) << j;
  }
}

TEST(GeneralDrawingOf, TakesSectionsOneToN) {
  SectionTable sections;
  sections.N = 3;
  sections.k = 1.25f;
  // Slots 0 and 4 are filled although N is 3, so a range off by one shows: the first x would be 0
  // instead of 10, or the last q 400 instead of 300.
  for (int n = 0; n <= 4; ++n) {
    sections.X[n] = 10.0f * n;
    sections.za[n] = 1.0f * n;
    sections.zb[n] = -1.0f * n;
    sections.zu[n] = 0.5f * n;
    sections.q[n] = 100.0f * n;
  }
  const GeneralDrawing drawing = GeneralDrawingOf("Pendio", sections);
  ASSERT_EQ(drawing.sections.size(), 3u);
  EXPECT_EQ(drawing.sections.front().x, 10.0f);
  EXPECT_EQ(drawing.sections.back().q, 300.0f);
  EXPECT_EQ(drawing.k, 1.25f);
}

}  // namespace
}  // namespace morv
