// The drawing operations, pixel by pixel: window mapping, lines, boxes, circles and arcs,
// and the background colour.

#include <cmath>
#include <functional>
#include <numbers>
#include <queue>
#include <set>
#include <utility>

#include "screen_fixture.h"
#include "system/failure.h"

namespace morv::test {
namespace {

using Pixel = std::pair<int, int>;

std::set<Pixel> InkedPixelSet(const Page& page) {
  std::set<Pixel> inked;
  for (int y = 0; y < kPageHeight; ++y) {
    for (int x = 0; x < kPageWidth; ++x) {
      if (page.Pixel(x, y) != 0) inked.insert({x, y});
    }
  }
  return inked;
}

// True when every inked pixel can be reached from every other through 8-neighbours.
bool IsConnected(const std::set<Pixel>& inked) {
  if (inked.empty()) return true;
  std::set<Pixel> seen{*inked.begin()};
  std::queue<Pixel> next;
  next.push(*inked.begin());
  while (!next.empty()) {
    auto [x, y] = next.front();
    next.pop();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        Pixel neighbour{x + dx, y + dy};
        if (inked.count(neighbour) && seen.insert(neighbour).second) next.push(neighbour);
      }
    }
  }
  return seen.size() == inked.size();
}

struct MappedPoint {
  float x, y;
  int pixelX, pixelY;
};

TEST_F(ScreenTest, WindowPointsFallOnTheNearestPixelWithHalvesToEven) {
  const MappedPoint cases[] = {
      {-1, 1, 0, 0},             // top-left corner
      {1, -1, 639, 349},         // bottom-right corner
      {0, 0, 320, 174},          // 319.5 and 174.5: both halves go to the even pixel
      {0.25f, 0.7f, 399, 52},    // 399.375 and 52.35
      {-0.35f, 0.49f, 208, 89},  // 207.6 and 88.9
      {0.5f, -0.5f, 479, 262},   // 479.25 and 261.75
  };
  for (const MappedPoint& point : cases) {
    console.ClearScreen();
    console.DrawLine(point.x, point.y, point.x, point.y, 9);
    EXPECT_EQ(PixelAt(point.pixelX, point.pixelY), 9) << point.x << ", " << point.y;
    EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 1) << point.x << ", " << point.y;
  }
}

TEST_F(ScreenTest, AnotherWindowMapsItsOwnEdgesToThePageEdges) {
  console.SetWindow(0, 0, 10, 5);
  console.DrawLine(0, 5, 10, 0, 14);
  EXPECT_EQ(PixelAt(0, 0), 14);
  EXPECT_EQ(PixelAt(639, 349), 14);
}

TEST_F(ScreenTest, FillBoxOverTheTopOfTheWindowFillsPixelRowsZeroTo52) {
  console.FillBox(-1, 0.7f, 1, 1, 12);
  for (int y = 0; y <= 52; ++y) {
    for (int x = 0; x < kPageWidth; ++x) ASSERT_EQ(PixelAt(x, y), 12) << x << ", " << y;
  }
  EXPECT_EQ(InkedPixels(53, kPageHeight - 1), 0);
}

TEST_F(ScreenTest, LineIncludesBothEndPixelsWhicheverEndComesFirst) {
  console.DrawLine(-0.9f, 0.8f, 0.3f, -0.2f, 10);
  const std::set<Pixel> forward = InkedPixelSet(console.page());
  EXPECT_TRUE(forward.count({32, 35}));
  EXPECT_TRUE(forward.count({415, 209}));
  EXPECT_TRUE(IsConnected(forward));
  // One pixel per column on a line wider than high.
  EXPECT_EQ(forward.size(), 415u - 32u + 1u);

  console.ClearScreen();
  console.DrawLine(0.3f, -0.2f, -0.9f, 0.8f, 10);
  EXPECT_EQ(InkedPixelSet(console.page()), forward);
}

TEST_F(ScreenTest, LineWithoutColourTakesTheForeground) {
  console.SetColors(11);
  console.DrawLine(-1, 0, 1, 0);
  EXPECT_EQ(PixelAt(0, 174), 11);
  EXPECT_EQ(PixelAt(639, 174), 11);
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), kPageWidth);
}

TEST_F(ScreenTest, LinePartlyOffThePageDrawsOnlyItsPartOnThePage) {
  console.DrawLine(-3, 0, 3, 0, 10);
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), kPageWidth);
  console.ClearScreen();
  // Far away ends must neither hang nor lose the part that crosses the page.
  console.DrawLine(-1e30f, 0, 1e30f, 0, 10);
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), kPageWidth);
  console.ClearScreen();
  console.DrawLine(2, 2, 3, 3, 10);
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 0);
}

TEST_F(ScreenTest, BoxIsFourClosedSidesAndNothingInside) {
  console.DrawBox(0.5f, -0.5f, -0.5f, 0.5f, 14);  // corners named in any order
  // Columns 160 to 479, rows 87 to 262.
  for (int x = 160; x <= 479; ++x) {
    ASSERT_EQ(PixelAt(x, 87), 14) << x;
    ASSERT_EQ(PixelAt(x, 262), 14) << x;
  }
  for (int y = 87; y <= 262; ++y) {
    ASSERT_EQ(PixelAt(160, y), 14) << y;
    ASSERT_EQ(PixelAt(479, y), 14) << y;
  }
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 2 * 320 + 2 * 174);
}

TEST_F(ScreenTest, BoxOfNoHeightIsAHorizontalLine) {
  console.DrawBox(-0.5f, 0, 0.5f, 0, 14);
  for (int x = 160; x <= 479; ++x) ASSERT_EQ(PixelAt(x, 174), 14) << x;
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 320);
}

TEST_F(ScreenTest, ArcOfTheCircularFigureRunsFromItsStartToItsEndThroughTheBottom) {
  console.DrawArc(0.25f, 0.7f, 0.62f, 12, 3.4f, 5.3f);
  const std::set<Pixel> arc = InkedPixelSet(console.page());
  // Centre (399, 52), rx 198, ry 198 x 187 / 256 = 144.6.
  EXPECT_TRUE(arc.count({208, 89}));   // t = 3.4: (399 - 191.4, 52 + 37.0)
  EXPECT_TRUE(arc.count({509, 172}));  // t = 5.3: (399 + 109.8, 52 + 120.4)
  EXPECT_TRUE(arc.count({399, 197}));  // t = 3 pi / 2, the bottom
  EXPECT_TRUE(IsConnected(arc));
  for (auto [x, y] : arc) {
    EXPECT_GE(x, 208) << x << ", " << y;
    EXPECT_LE(x, 509) << x << ", " << y;
    EXPECT_GE(y, 89) << x << ", " << y;
  }
  // The start is the arc's top-left end and the end its top-right end.
  EXPECT_EQ(arc.begin()->first, 208);
  EXPECT_EQ(arc.rbegin()->first, 509);
}

TEST_F(ScreenTest, CircleHasTheHorizontalSemiAxisOfItsRadiusAndAShorterVerticalOne) {
  console.DrawCircle(0, 0, 0.5f, 9);  // centre (320, 174), rx 160 (159.75), ry 116.9
  const std::set<Pixel> circle = InkedPixelSet(console.page());
  EXPECT_TRUE(circle.count({480, 174}));
  EXPECT_TRUE(circle.count({160, 174}));
  EXPECT_TRUE(circle.count({320, 57}));
  EXPECT_TRUE(circle.count({320, 291}));
  EXPECT_EQ(circle.begin()->first, 160);
  EXPECT_EQ(circle.rbegin()->first, 480);
  EXPECT_TRUE(IsConnected(circle));
  // A thin curve: no pixel has both a horizontal and a vertical neighbour on the same side,
  // which is what the corner of a stair step would show.
  int corners = 0;
  for (auto [x, y] : circle) {
    for (int dx : {-1, 1}) {
      for (int dy : {-1, 1}) corners += circle.count({x + dx, y}) && circle.count({x, y + dy});
    }
  }
  EXPECT_EQ(corners, 0);
}

TEST_F(ScreenTest, ArcGoesCounterClockwiseThroughAngleZeroWhenItEndsBelowItsStart) {
  console.DrawArc(0, 0, 0.5f, 9, 5.5f, 0.5f);
  const std::set<Pixel> arc = InkedPixelSet(console.page());
  EXPECT_TRUE(arc.count({480, 174}));   // angle 0 lies on this arc
  EXPECT_FALSE(arc.count({160, 174}));  // angle pi does not
  EXPECT_TRUE(IsConnected(arc));
}

TEST_F(ScreenTest, CircleCrossingThePageEdgeDrawsOnlyItsPartOnThePage) {
  console.DrawCircle(-1, 1, 0.3f, 12);  // centre at the top-left corner
  const std::set<Pixel> inked = InkedPixelSet(console.page());
  EXPECT_TRUE(inked.count({96, 0}));  // rx = 95.85 -> 96
  EXPECT_TRUE(IsConnected(inked));
  for (auto [x, y] : inked) EXPECT_TRUE(x <= 96 && y <= 70) << x << ", " << y;
}

TEST_F(ScreenTest, CircleOfRadiusZeroIsItsCentrePixel) {
  console.DrawCircle(0.25f, 0.7f, 0, 10);
  EXPECT_EQ(PixelAt(399, 52), 10);
  EXPECT_EQ(InkedPixels(0, kPageHeight - 1), 1);
}

TEST_F(ScreenTest, IllegalArgumentsEndTheProgramAsAnIllegalCall) {
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"negative radius of a circle", [&] { console.DrawCircle(0, 0, -0.1f, 12); }},
      {"negative radius of an arc", [&] { console.DrawArc(0, 0, -0.1f, 12, 1, 2); }},
      {"angle below 0", [&] { console.DrawArc(0, 0, 0.1f, 12, -0.5f, 2); }},
      {"angle beyond a full turn", [&] { console.DrawArc(0, 0, 0.1f, 12, 1, 7); }},
      {"colour 16", [&] { console.DrawLine(0, 0, 1, 1, 16); }},
      {"foreground -1", [&] { console.SetColors(-1); }},
      {"background 64", [&] { console.SetColors(8, 64); }},
      {"row 26", [&] { console.MoveCursor(26, 1); }},
      {"column 81", [&] { console.MoveCursor(1, 81); }},
      {"window without width", [&] { console.SetWindow(1, -1, 1, 1); }},
  };
  for (const auto& [name, call] : calls) {
    try {
      call();
      ADD_FAILURE() << name << " was accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.message, message::kIllegalCall) << name;
    }
  }
}

TEST_F(ScreenTest, FullTurnInSinglePrecisionIsAnAcceptedAngle) {
  console.DrawArc(0, 0, 0.5f, 9, 0, static_cast<float>(2 * std::numbers::pi));
  EXPECT_TRUE(IsConnected(InkedPixelSet(console.page())));
  EXPECT_TRUE(console.page().Pixel(160, 174));
}

TEST_F(ScreenTest, BackgroundChangeRecoloursWhatWasDrawnInColourZero) {
  console.FillBox(-1, -1, 1, 1, 8);
  console.DrawLine(-1, 0, 1, 0, 0);
  EXPECT_EQ(console.page().Colour(PixelAt(10, 174)), (Rgb{0, 0, 0}));
  const std::uint64_t before = console.page().Generation();

  console.SetColors(8, 7);
  EXPECT_EQ(PixelAt(10, 174), 0);  // the pixel itself is not repainted
  EXPECT_EQ(console.page().Colour(0), (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(console.page().Background(), 7);
  EXPECT_EQ(console.Foreground(), 8);
  EXPECT_GT(console.page().Generation(), before);

  console.InitScreen();
  EXPECT_EQ(console.page().Colour(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(console.Foreground(), 15);
}

TEST(PaletteTest, IndicesShowTheDefaultEgaColours) {
  const Rgb expected[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  Page page;
  const std::array<Rgb, 16> palette = page.Palette();
  for (int index = 0; index < 16; ++index) {
    EXPECT_EQ(palette[index], expected[index]) << "index " << index;
    EXPECT_EQ(page.Colour(index), expected[index]) << "index " << index;
  }
  EXPECT_EQ(EgaColour(20), (Rgb{0xAA, 0x55, 0x00}));
  // Bits 1, 3 and 5: green at two thirds, blue and red at one third.
  EXPECT_EQ(EgaColour(0x2A), (Rgb{0x55, 0xAA, 0x55}));
}

}  // namespace
}  // namespace morv::test
