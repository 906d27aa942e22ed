#include "console/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "console/font.h"
#include "core/real.h"

namespace morv::painter {

namespace {

// Beyond this distance from the page a line is first cut to the page's surroundings, so that
// the pixel stepping never runs through millions of points that are not drawn.
constexpr long double kFarAway = 32768;

bool IsFinite(PixelPoint point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool IsNear(PixelPoint point) {
  return std::fabs(point.x) <= kFarAway && std::fabs(point.y) <= kFarAway;
}

// Where a point lies against a rectangle one pixel wider than the page on every side.
enum Side : unsigned { kInside = 0, kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };
constexpr long double kEdgeLeft = -1, kEdgeRight = kPageWidth, kEdgeTop = -1,
                      kEdgeBottom = kPageHeight;

unsigned SidesOf(PixelPoint point) {
  unsigned sides = kInside;
  if (point.x < kEdgeLeft) sides |= kLeft;
  if (point.x > kEdgeRight) sides |= kRight;
  if (point.y < kEdgeTop) sides |= kAbove;
  if (point.y > kEdgeBottom) sides |= kBelow;
  return sides;
}

// The point of the segment on one edge the outside end lies beyond. The edge coordinate is
// set exactly, so that even a segment of astronomical length is cut at the right place.
PixelPoint OnEdge(PixelPoint outside, PixelPoint other, unsigned sides) {
  const long double dx = other.x - outside.x, dy = other.y - outside.y;
  if (sides & (kLeft | kRight)) {
    const long double edge = (sides & kLeft) ? kEdgeLeft : kEdgeRight;
    return {edge, outside.y + dy * ((edge - outside.x) / dx)};
  }
  const long double edge = (sides & kAbove) ? kEdgeTop : kEdgeBottom;
  return {outside.x + dx * ((edge - outside.y) / dy), edge};
}

// Cuts the segment to the page's surroundings (Cohen-Sutherland) and rounds the new ends to
// whole pixels. False when nothing of the segment comes near the page.
bool CutToPage(PixelPoint& from, PixelPoint& to) {
  // Each cut settles one side of one end, so four cuts suffice; the spare ones only guard
  // against rounding that leaves an end a hair outside.
  constexpr int kMostCuts = 8;
  for (int cut = 0;; ++cut) {
    const unsigned fromSides = SidesOf(from), toSides = SidesOf(to);
    if ((fromSides | toSides) == kInside) break;
    if ((fromSides & toSides) || cut == kMostCuts) return false;
    if (fromSides != kInside) {
      from = OnEdge(from, to, fromSides);
    } else {
      to = OnEdge(to, from, toSides);
    }
  }
  from = {std::rint(from.x), std::rint(from.y)};
  to = {std::rint(to.x), std::rint(to.y)};
  return true;
}

// One pixel of a line or curve. The cell under it no longer shows its character alone; the
// caller counts the change on the page once for the whole figure.
inline void Plot(Page& page, int pixelX, int pixelY, std::uint8_t colour) {
  if (pixelX < 0 || pixelX >= kPageWidth || pixelY < 0 || pixelY >= kPageHeight) return;
  page.MutablePixels()[pixelY * kPageWidth + pixelX] = colour;
  page.MutableCellAt(pixelY / kCellHeight + 1, pixelX / kCellWidth + 1).intact = false;
}

// Bresenham's line between two pixels, both included.
void StepLine(Page& page, int x0, int y0, int x1, int y1, std::uint8_t colour) {
  // Always stepping from the left end (the upper one on a vertical line) makes a line the
  // same pixels whichever end the caller names first.
  if (x1 < x0 || (x1 == x0 && y1 < y0)) {
    std::swap(x0, x1);
    std::swap(y0, y1);
  }
  const int dx = x1 - x0, dy = -std::abs(y1 - y0);
  const int stepY = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    Plot(page, x0, y0, colour);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      ++x0;
    }
    if (twice <= dx) {
      error += dx;
      y0 += stepY;
    }
  }
}

int Clamp(long double value, int low, int high) {
  return static_cast<int>(
      std::clamp(value, static_cast<long double>(low), static_cast<long double>(high)));
}

// The eight pixels of a glyph row, 0xFF where the glyph has a dot, leftmost pixel first.
using RowMask = std::array<std::uint8_t, kCellWidth>;

constexpr std::array<RowMask, 256> MakeRowMasks() {
  std::array<RowMask, 256> masks{};
  for (int bits = 0; bits < 256; ++bits) {
    for (int pixel = 0; pixel < kCellWidth; ++pixel) {
      masks[bits][pixel] = (bits & (0x80 >> pixel)) ? 0xFF : 0x00;
    }
  }
  return masks;
}

constexpr std::array<RowMask, 256> kRowMasks = MakeRowMasks();

// Joins the rounded points of a curve, as they come, into a connected line one pixel thin.
// A point whose neighbours already touch each other is the corner of a stair step; it is
// left out. The first and the last point always stay.
class CurveJoiner {
 public:
  CurveJoiner(Page& page, std::uint8_t colour, PixelPoint first)
      : page_(page), colour_(colour), kept_(first), candidate_(first) {
    Line(page_, first, first, colour_);
  }

  void Add(PixelPoint point) {
    if (Same(point, candidate_)) return;
    const bool hasCandidate = !Same(candidate_, kept_);
    if (hasCandidate && Distance(kept_, point) <= 1) {
      candidate_ = point;
      return;
    }
    if (hasCandidate) Keep();
    candidate_ = point;
  }

  void Finish() {
    if (!Same(candidate_, kept_)) Keep();
  }

 private:
  static bool Same(PixelPoint a, PixelPoint b) { return a.x == b.x && a.y == b.y; }
  static long double Distance(PixelPoint a, PixelPoint b) {
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
  }
  void Keep() {
    Line(page_, kept_, candidate_, colour_);
    kept_ = candidate_;
  }

  Page& page_;
  std::uint8_t colour_;
  PixelPoint kept_;
  PixelPoint candidate_;
};

// A point of the curve at an angle, computed in full and rounded to the nearest pixel.
PixelPoint CurvePoint(PixelPoint centre, long double rx, long double ry, long double angle) {
  return {std::rint(centre.x + rx * Cosine(angle)), std::rint(centre.y - ry * Sine(angle))};
}

}  // namespace

void Line(Page& page, PixelPoint from, PixelPoint to, std::uint8_t colour) {
  if (!IsFinite(from) || !IsFinite(to)) return;
  if ((!IsNear(from) || !IsNear(to)) && !CutToPage(from, to)) return;
  StepLine(page, static_cast<int>(from.x), static_cast<int>(from.y), static_cast<int>(to.x),
           static_cast<int>(to.y), colour);
  page.Touch();
}

void Outline(Page& page, PixelPoint corner, PixelPoint opposite, std::uint8_t colour) {
  const PixelPoint other{opposite.x, corner.y}, last{corner.x, opposite.y};
  Line(page, corner, other, colour);
  Line(page, other, opposite, colour);
  Line(page, opposite, last, colour);
  Line(page, last, corner, colour);
}

void Fill(Page& page, PixelPoint corner, PixelPoint opposite, std::uint8_t colour) {
  if (!IsFinite(corner) || !IsFinite(opposite)) return;
  const long double left = std::min(corner.x, opposite.x), right = std::max(corner.x, opposite.x);
  const long double top = std::min(corner.y, opposite.y), bottom = std::max(corner.y, opposite.y);
  if (right < 0 || bottom < 0 || left >= kPageWidth || top >= kPageHeight) return;
  const int x0 = Clamp(left, 0, kPageWidth - 1), x1 = Clamp(right, 0, kPageWidth - 1);
  const int y0 = Clamp(top, 0, kPageHeight - 1), y1 = Clamp(bottom, 0, kPageHeight - 1);
  std::uint8_t* pixels = page.MutablePixels();
  for (int y = y0; y <= y1; ++y) std::memset(pixels + y * kPageWidth + x0, colour, x1 - x0 + 1);
  for (int row = y0 / kCellHeight; row <= y1 / kCellHeight; ++row) {
    for (int column = x0 / kCellWidth; column <= x1 / kCellWidth; ++column) {
      page.MutableCellAt(row + 1, column + 1).intact = false;
    }
  }
  page.Touch();
}

void Ellipse(Page& page, PixelPoint centre, long double rx, long double ry, long double start,
             long double span, std::uint8_t colour) {
  if (!IsFinite(centre)) return;
  // Samples at most one pixel of arc length apart leave no gap wider than a pixel. Between
  // the two ends each sample turns the previous one by a fixed step, in double precision:
  // calling the sine and cosine in extended precision at every step would cost most of a
  // figure's drawing time. The ends themselves are computed in full, so they are exact.
  constexpr long double kMostSteps = 1 << 16;
  const long double steps =
      std::clamp(std::ceil(span * std::max(rx, ry)), static_cast<long double>(1), kMostSteps);
  const int count = static_cast<int>(steps);
  const double stepAngle = static_cast<double>(span / steps);
  const double stepCosine = std::cos(stepAngle), stepSine = std::sin(stepAngle);
  double cosine = std::cos(static_cast<double>(start)), sine = std::sin(static_cast<double>(start));
  const double centreX = static_cast<double>(centre.x), centreY = static_cast<double>(centre.y);
  const double radiusX = static_cast<double>(rx), radiusY = static_cast<double>(ry);

  CurveJoiner joiner(page, colour, CurvePoint(centre, rx, ry, start));
  for (int step = 1; step < count; ++step) {
    const double turned = cosine * stepCosine - sine * stepSine;
    sine = sine * stepCosine + cosine * stepSine;
    cosine = turned;
    joiner.Add({std::rint(centreX + radiusX * cosine), std::rint(centreY - radiusY * sine)});
  }
  joiner.Add(CurvePoint(centre, rx, ry, start + span));
  joiner.Finish();
}

void Glyph(Page& page, int row, int column, std::uint8_t character, std::uint8_t colour) {
  const morv::Glyph& glyph = GlyphOf(character);
  std::uint8_t* origin =
      page.MutablePixels() + (row - 1) * kCellHeight * kPageWidth + (column - 1) * kCellWidth;
  std::uint64_t ink;
  std::memset(&ink, colour, sizeof ink);
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint64_t mask;
    std::memcpy(&mask, kRowMasks[glyph[y]].data(), sizeof mask);
    const std::uint64_t row8 = mask & ink;
    std::memcpy(origin + y * kPageWidth, &row8, sizeof row8);
  }
  page.Touch();
}

void ScrollUp(Page& page) {
  constexpr int kRowBytes = kCellHeight * kPageWidth;
  constexpr int kLastScrolling = kRows - 1;
  std::uint8_t* pixels = page.MutablePixels();
  std::memmove(pixels, pixels + kRowBytes, (kLastScrolling - 1) * kRowBytes);
  std::memset(pixels + (kLastScrolling - 1) * kRowBytes, 0, kRowBytes);
  for (int row = 1; row < kLastScrolling; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      page.MutableCellAt(row, column) = page.CellAt(row + 1, column);
    }
  }
  for (int column = 1; column <= kColumns; ++column)
    page.MutableCellAt(kLastScrolling, column) = Cell{};
  page.Touch();
}

void Clear(Page& page) {
  std::memset(page.MutablePixels(), 0, kPageWidth * kPageHeight);
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) page.MutableCellAt(row, column) = Cell{};
  }
  page.Touch();
}

}  // namespace morv::painter
