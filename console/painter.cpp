#include "console/painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <optional>
#include <utility>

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

// Where the pixels of a line or curve go. Ink puts them on the raster; a Striker only takes
// the cells they fall in out of a set. Each also tells whether a drawing within a block of
// pixels can matter to it at all, so that a striker skips a drawing far from every cell it holds.
class Ink {
 public:
  Ink(Raster& pixels, std::uint8_t colour) : pixels_(pixels), colour_(colour) {}
  void Plot(int pixelX, int pixelY) {
    if (pixelX < 0 || pixelX >= kPageWidth || pixelY < 0 || pixelY >= kPageHeight) return;
    pixels_[pixelY * kPageWidth + pixelX] = colour_;
  }
  bool Touches(int, int, int, int) const { return true; }
  bool Touches(PixelPoint, long double, long double, long double, long double) const {
    return true;
  }
  bool StraightLine(int, int, int, int) { return false; }

 private:
  Raster& pixels_;
  std::uint8_t colour_;
};

class Striker {
 public:
  explicit Striker(TextGrid& cells) : cells_(cells) {}
  void Plot(int pixelX, int pixelY) {
    if (pixelX < 0 || pixelX >= kPageWidth || pixelY < 0 || pixelY >= kPageHeight) return;
    cells_.DrawnOver(pixelY / kCellHeight, pixelX / kCellWidth);
  }
  // The pixels from (left, top) to (right, bottom), both included, may be off the page.
  bool Touches(int left, int top, int right, int bottom) const {
    if (right < 0 || bottom < 0 || left >= kPageWidth || top >= kPageHeight) return false;
    return cells_.AnyIntactIn(std::max(top, 0) / kCellHeight, std::max(left, 0) / kCellWidth,
                              std::min(bottom, kPageHeight - 1) / kCellHeight,
                              std::min(right, kPageWidth - 1) / kCellWidth);
  }
  bool Touches(PixelPoint centre, long double rx, long double ry, long double start,
               long double span) const;
  // A level or upright line covers a run of cells in one row or column, found without
  // stepping through its pixels. False for a slanting line.
  bool StraightLine(int x0, int y0, int x1, int y1) {
    if (x0 != x1 && y0 != y1) return false;
    const int left = std::max(std::min(x0, x1), 0),
              right = std::min(std::max(x0, x1), kPageWidth - 1);
    const int top = std::max(std::min(y0, y1), 0),
              bottom = std::min(std::max(y0, y1), kPageHeight - 1);
    for (int row = top / kCellHeight; row <= bottom / kCellHeight; ++row) {
      for (int column = left / kCellWidth; column <= right / kCellWidth; ++column)
        cells_.DrawnOver(row, column);
    }
    return true;
  }

 private:
  TextGrid& cells_;
};

// Bresenham's line between two pixels, both included.
template <class Target>
void StepLine(Target& target, int x0, int y0, int x1, int y1) {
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
    target.Plot(x0, y0);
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

template <class Target>
void LineOn(Target& target, PixelPoint from, PixelPoint to) {
  if (!IsFinite(from) || !IsFinite(to)) return;
  if ((!IsNear(from) || !IsNear(to)) && !CutToPage(from, to)) return;
  // The ends are whole pixels within a little more than the page's reach, so they pass through
  // a double exactly; that spares the slow change of rounding mode a long double costs on its
  // way to an int.
  const auto whole = [](long double pixel) { return static_cast<int>(static_cast<double>(pixel)); };
  const int x0 = whole(from.x), y0 = whole(from.y), x1 = whole(to.x), y1 = whole(to.y);
  if (!target.Touches(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)))
    return;
  if (!target.StraightLine(x0, y0, x1, y1)) StepLine(target, x0, y0, x1, y1);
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
template <class Target>
class CurveJoiner {
 public:
  CurveJoiner(Target& target, PixelPoint first) : target_(target), kept_(first), candidate_(first) {
    LineOn(target_, first, first);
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
    LineOn(target_, kept_, candidate_);
    kept_ = candidate_;
  }

  Target& target_;
  PixelPoint kept_;
  PixelPoint candidate_;
};

// A point of the curve at an angle, computed in full and rounded to the nearest pixel.
PixelPoint CurvePoint(PixelPoint centre, long double rx, long double ry, long double angle) {
  return {std::rint(centre.x + rx * Cosine(angle)), std::rint(centre.y - ry * Sine(angle))};
}

// Whether the angle, or the angle a whole number of turns away, lies between start and end.
bool Passes(long double angle, long double start, long double end) {
  constexpr long double kTurn = 2 * std::numbers::pi_v<long double>;
  const long double turns = std::ceil((start - angle) / kTurn);
  return angle + turns * kTurn <= end;
}

// The extremes of a cosine (or a sine, given a quarter turn less) between two angles: at the
// ends, or at a top or a bottom of the wave passed on the way.
std::pair<long double, long double> WaveRange(long double start, long double end,
                                              long double shift) {
  // Double precision is plenty for a bound with a margin of pixels.
  const long double atStart = std::cos(static_cast<double>(start - shift));
  const long double atEnd = std::cos(static_cast<double>(end - shift));
  long double low = std::min(atStart, atEnd), high = std::max(atStart, atEnd);
  if (Passes(shift, start, end)) high = 1;
  if (Passes(shift + std::numbers::pi_v<long double>, start, end)) low = -1;
  return {low, high};
}

// Whether the arc can put a pixel among the target's cells at all. The samples stay within a
// few pixels of the exact arc: half a pixel of rounding, and the tiny drift of the turned sine
// and cosine, which the margin covers many times over.
template <class Target>
bool ArcTouches(const Target& target, PixelPoint centre, long double rx, long double ry,
                long double start, long double span) {
  const long double margin = 2 + std::max(rx, ry) / 1e6L;
  const auto [lowCosine, highCosine] = WaveRange(start, start + span, 0);
  const auto [lowSine, highSine] =
      WaveRange(start, start + span, std::numbers::pi_v<long double> / 2);
  const long double left = centre.x + rx * lowCosine - margin;
  const long double top = centre.y - ry * highSine - margin;
  const long double right = centre.x + rx * highCosine + margin;
  const long double bottom = centre.y - ry * lowSine + margin;
  // Far edges are brought near the page first, so that they fit an int.
  const auto near = [](long double pixel) {
    return static_cast<int>(std::clamp<long double>(pixel, -2, kPageWidth + 2));
  };
  return target.Touches(near(left), near(top), near(right), near(bottom));
}

bool Striker::Touches(PixelPoint centre, long double rx, long double ry, long double start,
                      long double span) const {
  return ArcTouches(*this, centre, rx, ry, start, span);
}

template <class Target>
void EllipseOn(Target& target, PixelPoint centre, long double rx, long double ry, long double start,
               long double span) {
  if (!IsFinite(centre)) return;
  if (!target.Touches(centre, rx, ry, start, span)) return;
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

  CurveJoiner<Target> joiner(target, CurvePoint(centre, rx, ry, start));
  for (int step = 1; step < count; ++step) {
    const double turned = cosine * stepCosine - sine * stepSine;
    sine = sine * stepCosine + cosine * stepSine;
    cosine = turned;
    joiner.Add({std::rint(centreX + radiusX * cosine), std::rint(centreY - radiusY * sine)});
  }
  joiner.Add(CurvePoint(centre, rx, ry, start + span));
  joiner.Finish();
}

// The pixels of a filled rectangle that lie on the page, both corners included.
struct PixelBlock {
  int left, top, right, bottom;
};

std::optional<PixelBlock> FillBlock(PixelPoint corner, PixelPoint opposite) {
  if (!IsFinite(corner) || !IsFinite(opposite)) return std::nullopt;
  const long double left = std::min(corner.x, opposite.x), right = std::max(corner.x, opposite.x);
  const long double top = std::min(corner.y, opposite.y), bottom = std::max(corner.y, opposite.y);
  if (right < 0 || bottom < 0 || left >= kPageWidth || top >= kPageHeight) return std::nullopt;
  return PixelBlock{Clamp(left, 0, kPageWidth - 1), Clamp(top, 0, kPageHeight - 1),
                    Clamp(right, 0, kPageWidth - 1), Clamp(bottom, 0, kPageHeight - 1)};
}

}  // namespace

void Line(Raster& pixels, PixelPoint from, PixelPoint to, Colour colour) {
  Ink ink(pixels, IndexOf(colour));
  LineOn(ink, from, to);
}

void Fill(Raster& pixels, PixelPoint corner, PixelPoint opposite, Colour colour) {
  const std::optional<PixelBlock> block = FillBlock(corner, opposite);
  if (!block) return;
  for (int y = block->top; y <= block->bottom; ++y) {
    std::memset(pixels.data() + y * kPageWidth + block->left, IndexOf(colour),
                block->right - block->left + 1);
  }
}

void Ellipse(Raster& pixels, PixelPoint centre, long double rx, long double ry, long double start,
             long double span, Colour colour) {
  Ink ink(pixels, IndexOf(colour));
  EllipseOn(ink, centre, rx, ry, start, span);
}

void Glyph(Raster& pixels, int row, int column, std::uint8_t character, Colour colour) {
  const morv::Glyph& glyph = GlyphOf(character);
  std::uint8_t* origin =
      pixels.data() + (row - 1) * kCellHeight * kPageWidth + (column - 1) * kCellWidth;
  std::uint64_t ink;
  std::memset(&ink, IndexOf(colour), sizeof ink);
  for (int y = 0; y < kCellHeight; ++y) {
    std::uint64_t mask;
    std::memcpy(&mask, kRowMasks[glyph[y]].data(), sizeof mask);
    const std::uint64_t row8 = mask & ink;
    std::memcpy(origin + y * kPageWidth, &row8, sizeof row8);
  }
}

void ScrollUp(Raster& pixels) {
  constexpr int kRowBytes = kCellHeight * kPageWidth;
  std::memmove(pixels.data(), pixels.data() + kRowBytes, (kLastScrollingRow - 1) * kRowBytes);
  std::memset(pixels.data() + (kLastScrollingRow - 1) * kRowBytes, 0, kRowBytes);
}

void StrikeLine(TextGrid& cells, PixelPoint from, PixelPoint to) {
  Striker striker(cells);
  LineOn(striker, from, to);
}

void StrikeFill(TextGrid& cells, PixelPoint corner, PixelPoint opposite) {
  const std::optional<PixelBlock> block = FillBlock(corner, opposite);
  if (!block) return;
  for (int row = block->top / kCellHeight; row <= block->bottom / kCellHeight; ++row) {
    for (int column = block->left / kCellWidth; column <= block->right / kCellWidth; ++column)
      cells.DrawnOver(row, column);
  }
}

void StrikeEllipse(TextGrid& cells, PixelPoint centre, long double rx, long double ry,
                   long double start, long double span) {
  Striker striker(cells);
  EllipseOn(striker, centre, rx, ry, start, span);
}

}  // namespace morv::painter
