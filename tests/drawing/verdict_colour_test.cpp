// The verdict of a drawing at the admissible coefficient itself: k = 1.3 reaches it, as on
// the results screen and in the reports.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "core/constants.h"
#include "drawing/golden_picture.h"
#include "drawing/pictures.h"
#include "drawing/worked_examples.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// The colours of the verdict, as the PNG holds them: opaque, red in the third byte.
constexpr std::uint32_t kStablePixel = 0xff1a9641;
constexpr std::uint32_t kUnstablePixel = 0xffd7191c;

class VerdictColourTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    if (!HaveDejaVu()) GTEST_SKIP() << "the DejaVu fonts are not installed";
    TempDirectoryTest::SetUp();
  }

  Pixels DrawnWith(float k, const std::string& name) {
    CircularDrawing drawing = CircularWorkedExample();
    drawing.k = k;
    const std::string stem = (directory_ / name).string();
    std::string why;
    EXPECT_TRUE(WriteCircularDrawing(drawing, stem, why)) << why;
    return ReadPng(stem + ".png");
  }
};

struct Band {
  int top, bottom;
};
// The header's right half: the line of k and, below it, the line of the admissible value.
constexpr Band kCoefficientLine{15, 60};
constexpr Band kAdmissibleLine{66, 96};

int Count(const Pixels& pixels, Band band, std::uint32_t colour) {
  int count = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = pixels.width / 2; x < pixels.width; ++x) count += pixels.At(x, y) == colour;
  return count;
}

bool SameBand(const Pixels& a, const Pixels& b, Band band) {
  if (a.width != b.width) return false;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = a.width / 2; x < a.width; ++x)
      if (a.At(x, y) != b.At(x, y)) return false;
  return true;
}

TEST_F(VerdictColourTest, TheAdmissibleCoefficientItselfIsStable) {
  const Pixels atLimit = DrawnWith(kAdmissibleCoefficient, "limite");
  const Pixels below = DrawnWith(std::nextafter(kAdmissibleCoefficient, 0.0f), "sotto");
  const Pixels wellAbove = DrawnWith(2, "sopra");
  const Pixels wellBelow = DrawnWith(1, "basso");
  ASSERT_GT(atLimit.width, 0);
  EXPECT_GT(Count(atLimit, kCoefficientLine, kStablePixel), 100);
  EXPECT_EQ(Count(atLimit, kCoefficientLine, kUnstablePixel), 0);
  EXPECT_GT(Count(below, kCoefficientLine, kUnstablePixel), 100);
  EXPECT_EQ(Count(below, kCoefficientLine, kStablePixel), 0);
  // The line under k says "k >= 1.3" at the limit, as it does well above it.
  EXPECT_TRUE(SameBand(atLimit, wellAbove, kAdmissibleLine));
  EXPECT_FALSE(SameBand(atLimit, wellBelow, kAdmissibleLine));
  EXPECT_TRUE(SameBand(below, wellBelow, kAdmissibleLine));
}

}  // namespace
}  // namespace morv::test
