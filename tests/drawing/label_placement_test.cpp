#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/circular_tables.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "drawing/analysis_drawings.h"
#include "drawing/golden_picture.h"
#include "drawing/pictures.h"
#include "drawing/worked_examples.h"

namespace morv::test {
namespace {

using draw::PictureTexts;
using draw::TextBox;

// A trial circle as the dialogue builds it, before any review: the slices from the circle.
CircularDrawing CircleOn(float L, float H, float b1, float b2, float R, float n, float k) {
  CircularAnalysis analysis;
  analysis.slope.L = L;
  analysis.slope.H = H;
  analysis.slope.Yt = 18000;
  analysis.circle.b1 = b1;
  analysis.circle.b2 = b2;
  analysis.circle.R = R;
  MeasureChord(analysis.circle, analysis.slope);
  AddRadiusMargin(analysis.circle);
  FitCircle(analysis.circle, analysis.slope);
  SetNoWaterTable(analysis.slices);
  analysis.slices.n = n;
  analysis.slices.dX = SliceWidth(analysis.circle, analysis.slope, n);
  for (float j = 1; j <= n; j = NextNumber(j))
    BuildSliceColumn(analysis.slices, j, analysis.circle, analysis.slope);
  CircularDrawing drawing = CircularDrawingOf("Pendio di prova", analysis);
  drawing.k = k;
  return drawing;
}

std::string Describe(const TextBox& box) {
  return "\"" + box.text + "\" at (" + std::to_string(box.left) + ", " + std::to_string(box.top) +
         ") - (" + std::to_string(box.right) + ", " + std::to_string(box.bottom) + ")";
}

bool Overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Every text lies whole inside the picture and inside the part of it that it is drawn in (a
// label of the plot within the plot's box), and no two texts cover each other.
void ExpectReadable(const PictureTexts& texts) {
  ASSERT_GT(texts.width, 0) << "the drawing was not made";
  ASSERT_FALSE(texts.boxes.empty());
  for (const TextBox& box : texts.boxes) {
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= texts.width &&
                box.bottom <= texts.height)
        << "outside the picture: " << Describe(box);
    EXPECT_TRUE(box.left >= box.clipLeft && box.top >= box.clipTop &&
                box.right <= box.clipRight && box.bottom <= box.clipBottom)
        << "cut off: " << Describe(box);
  }
  for (std::size_t first = 0; first < texts.boxes.size(); ++first)
    for (std::size_t second = first + 1; second < texts.boxes.size(); ++second)
      EXPECT_FALSE(Overlap(texts.boxes[first], texts.boxes[second]))
          << Describe(texts.boxes[first]) << " covers " << Describe(texts.boxes[second]);
}

TEST(LabelPlacement, CircularDrawingsKeepEveryLabelWholeAndApart) {
  if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
  const struct {
    const char* name;
    CircularDrawing drawing;
  } cases[] = {
      {"the worked example", CircularWorkedExample()},
      {"the worked example after its review", CircularCorrectedExample()},
      {"the search's critical circle of the README", CircleOn(10, 5, 1, 1, 8.36f, 6, 1.886666f)},
      {"a steep slope", CircleOn(1, 10, 1, 1, 7, 6, 0.62f)},
      {"a flat slope", CircleOn(40, 1, 2, 2, 60, 6, 3.1f)},
      {"one slice", CircleOn(10, 5, 2, 3, 12, 1, 1.3f)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ExpectReadable(CircularDrawingTexts(row.drawing));
  }
}

TEST(LabelPlacement, GeneralDrawingsKeepEveryLabelWholeAndApart) {
  if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
  GeneralDrawing mirrored = GeneralWorkedExample();
  for (SectionDrawing& section : mirrored.sections) section.x = 18 - section.x;
  std::reverse(mirrored.sections.begin(), mirrored.sections.end());
  GeneralDrawing steep;
  steep.title = "Fronte di scavo";
  steep.sections = {{0, 12, 12, 12, 0}, {1, 11, 6, 8, 20000}, {2, 1, 0.5f, 0.5f, 0},
                    {3, 0.5f, 0.5f, 0.5f, 0}};
  steep.k = 0.8f;
  GeneralDrawing flat;
  flat.title = "Pendio quasi piano";
  flat.sections = {{0, 3, 3, 3, 0},        {10, 2.8f, 2, 2.5f, 0}, {20, 2.5f, 1.5f, 2, 0},
                   {30, 2.2f, 1.4f, 2, 0}, {40, 2, 1.5f, 1.8f, 0}, {50, 1.8f, 1.6f, 1.7f, 0},
                   {60, 1.7f, 1.7f, 1.7f, 0}};
  flat.k = 2.4f;
  const struct {
    const char* name;
    GeneralDrawing drawing;
  } cases[] = {
      {"the worked example", GeneralWorkedExample()},
      {"the worked example mirrored", mirrored},
      {"a steep face with a load", steep},
      {"a flat slope of seven sections", flat},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    ExpectReadable(GeneralDrawingTexts(row.drawing));
  }
}

}  // namespace
}  // namespace morv::test
