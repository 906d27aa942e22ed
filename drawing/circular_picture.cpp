// The circular analysis drawn to scale: the slope, the trial circle from its equation, the
// slices as the analysis used them, their water tables and loads, and k with its verdict.

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/constants.h"
#include "drawing/canvas.h"
#include "drawing/drawing_layout.h"
#include "drawing/number_text.h"
#include "drawing/pictures.h"
#include "drawing/plot_frame.h"
#include "drawing/slope_marks.h"

namespace morv {

namespace {

using namespace draw;

// A column whose end lies this far from the circle, or farther, shows the gap.
constexpr double kVisibleGapPixels = 2;

// The frame has its origin at R, x towards P and y downwards, as in the analysis.
struct SlopeShape {
  double b1, L, H, span;

  // Depth of the ground below the crest: 0 behind the crest, along the face, H beyond the toe.
  double GroundDepth(double x) const {
    if (x < b1) return 0;
    if (x < b1 + L) return (x - b1) * H / L;
    return H;
  }
  // The corners of the ground strictly between x1 and x2.
  std::vector<double> CornersBetween(double x1, double x2) const {
    std::vector<double> corners;
    for (const double corner : {b1, b1 + L})
      if (corner > std::min(x1, x2) && corner < std::max(x1, x2)) corners.push_back(corner);
    if (x1 > x2) std::reverse(corners.begin(), corners.end());
    return corners;
  }
};

struct CircleShape {
  double D, E, centreX, centreY, radius;
  // The arc from R to P through the side of greater depth, as cairo's angles, increasing.
  double startAngle, endAngle;
  bool startsAtR;

  // The deeper intersection of the vertical through x, as the analysis takes it; NaN where
  // the vertical misses the circle.
  double DepthAt(double x) const {
    const double discriminant = E * E - (x * x + x * D) * 4;
    return discriminant < 0 ? NAN : (-E + std::sqrt(discriminant)) * 0.5;
  }
  double AngleAt(double fraction) const { return startAngle + (endAngle - startAngle) * fraction; }
  double XAt(double angle) const { return centreX + radius * std::cos(angle); }
  double YAt(double angle) const { return centreY + radius * std::sin(angle); }
};

double Turn(double angle) {
  const double full = 2 * M_PI;
  return angle - full * std::floor(angle / full);
}

CircleShape CircleOf(const CircularDrawing& drawing, const SlopeShape& slope) {
  CircleShape circle{};
  circle.D = drawing.D;
  circle.E = drawing.E;
  circle.centreX = -circle.D / 2;
  circle.centreY = -circle.E / 2;
  circle.radius = std::hypot(circle.D, circle.E) / 2;
  const double atR = std::atan2(-circle.centreY, -circle.centreX);
  const double atP = std::atan2(slope.H - circle.centreY, slope.span - circle.centreX);
  // The way from the chord towards depth, at right angles to it.
  const double deep = std::atan2(slope.span, -slope.H);
  const bool fromP = Turn(deep - atP) <= Turn(atR - atP);
  circle.startsAtR = !fromP;
  circle.startAngle = fromP ? atP : atR;
  circle.endAngle = circle.startAngle + Turn((fromP ? atR : atP) - circle.startAngle);
  return circle;
}

// The arc of another circle from its R to its P, through the side of greater depth, as
// cairo's angles, increasing.
struct OtherArc {
  double startAngle, endAngle;
};

OtherArc ArcOf(const CircularDrawing::OtherCircle& other, double H) {
  const double atR = std::atan2(-other.centreY, other.xR - other.centreX);
  const double atP = std::atan2(H - other.centreY, other.xP - other.centreX);
  const double sweep = Turn(atP - atR);
  const bool deeperFromR = std::sin(atR + sweep / 2) >= std::sin(atR + sweep / 2 + M_PI);
  return deeperFromR ? OtherArc{atR, atR + sweep} : OtherArc{atP, atP + (2 * M_PI - sweep)};
}

// What the footnote says, in the order it says it: the mark of a corrected value, the thin
// circles, and each warning.
std::vector<std::string> FootnoteParts(const CircularDrawing& drawing) {
  std::vector<std::string> parts;
  const bool corrected =
      std::any_of(drawing.slices.begin(), drawing.slices.end(),
                  [](const SliceDrawing& slice) { return slice.zCorrected || slice.hCorrected; });
  if (corrected)
    parts.push_back(
        "* valore corretto nella revisione; tratteggio: tra la fine della striscia e il cerchio");
  if (!drawing.others.empty())
    parts.push_back("linee sottili: gli altri " + std::to_string(drawing.others.size()) +
                    " cerchi distinti di minimo k");
  // A warning of several parts may take several lines.
  for (std::size_t start = 0; start < drawing.warning.size();) {
    const std::size_t end = std::min(drawing.warning.find("; ", start), drawing.warning.size());
    parts.push_back(drawing.warning.substr(start, end - start));
    start = end + 2;
  }
  return parts;
}

// Lengths that scale with the slope, so that the drawing keeps its proportions.
double UnitOf(const SlopeShape& slope) { return std::max(slope.span, 1.0) / 20; }

Extent WorldOf(const CircularDrawing& drawing, const SlopeShape& slope, const CircleShape& circle) {
  const double unit = UnitOf(slope);
  Extent world{0, 0, 0, 0};
  world.Include(slope.span, slope.H);
  world.Include(slope.b1, 0);
  world.Include(slope.b1 + slope.L, slope.H);
  for (int step = 0; step <= 64; ++step) {
    const double angle = circle.AngleAt(step / 64.0);
    world.Include(circle.XAt(angle), circle.YAt(angle));
  }
  for (const CircularDrawing::OtherCircle& other : drawing.others) {
    const OtherArc arc = ArcOf(other, slope.H);
    for (int step = 0; step <= 64; ++step) {
      const double angle = arc.startAngle + (arc.endAngle - arc.startAngle) * step / 64.0;
      world.Include(other.centreX + other.radius * std::cos(angle),
                    other.centreY + other.radius * std::sin(angle));
    }
  }
  for (const SliceDrawing& slice : drawing.slices) {
    const double ground = slope.GroundDepth(slice.X);
    world.Include(slice.X, ground + slice.z);
    if (slice.h < kNoWaterTable) world.Include(slice.X, ground + slice.h);
  }
  // The centre when it is near enough to be shown without shrinking the slope.
  if (circle.centreY > world.yMin - 0.8 * std::max(slope.span, std::fabs(slope.H)))
    world.Include(circle.centreX, circle.centreY);
  if (world.yMin < 0) world.yMin -= unit;
  world.Include(world.xMax + 2.5 * unit, -4.2 * unit);
  world.Pad(2.5 * unit, 0);
  world.yMax += 1.2 * unit;
  return world;
}

class CircularPainter {
 public:
  CircularPainter(const CircularDrawing& drawing, const SlopeShape& slope,
                  const CircleShape& circle, const PictureLayout& layout)
      : d_(drawing),
        slope_(slope),
        circle_(circle),
        layout_(layout),
        frame_(PlotFrame::EqualScales(layout.world, layout.box, YAxis::Downwards)),
        ground_(GroundAcross(frame_.World())),
        unit_(UnitOf(slope)) {
    // Levels are counted from the toe, so that the ground beyond P lies at 0 and the crest at H.
    frame_.SetLevelOfZeroDepth(slope.H);
  }

  void Paint(cairo_t* cr) const {
    frame_.DrawGrid(cr);
    cairo_save(cr);
    frame_.ClipToBox(cr);
    FillSoil(cr, frame_, ground_);
    FillSlidingMass(cr);
    DrawSliceBoundaries(cr);
    for (std::size_t index = 0; index < d_.slices.size(); ++index) DrawColumn(cr, index);
    for (const SliceDrawing& slice : d_.slices) DrawWaterTable(cr, slice);
    DrawOtherArcs(cr);
    DrawArc(cr);
    DrawGround(cr, frame_, ground_);
    DrawRadius(cr);
    for (const SliceDrawing& slice : d_.slices) DrawLoad(cr, slice);
    DrawDimensions(cr);
    DrawPoints(cr);
    DrawRadiusLabel(cr);
    cairo_restore(cr);
    frame_.DrawAxes(cr, "x (m), da R verso P", "quota (m) sul piede del pendio");
    DrawHeader(cr, d_.title, d_.caption, d_.k, d_.kComputed);
    DrawFootnoteLines(cr, layout_, FootnoteLines(FootnoteParts(d_)));
  }

 private:
  double X(double x) const { return frame_.PixelX(x); }
  double BoxBottom() const { return layout_.box.top + layout_.box.height; }
  // The labels drawn so far, which a label placed later keeps clear of.
  void Place(const PixelRect& box) const { placed_.push_back(box); }
  bool Free(const PixelRect& box) const {
    const PixelBox& plot = layout_.box;
    if (box.left < plot.left || box.top < plot.top || box.right > plot.left + plot.width ||
        box.bottom > plot.top + plot.height)
      return false;
    return std::none_of(placed_.begin(), placed_.end(),
                        [&](const PixelRect& other) { return other.Overlaps(box); });
  }
  double Y(double y) const { return frame_.PixelY(y); }

  GroundLine GroundAcross(const Extent& world) const {
    GroundLine ground{{world.xMin, slope_.GroundDepth(world.xMin)}};
    for (const double corner : slope_.CornersBetween(world.xMin, world.xMax))
      ground.push_back({corner, slope_.GroundDepth(corner)});
    ground.push_back({world.xMax, slope_.GroundDepth(world.xMax)});
    return ground;
  }

  void FillSlidingMass(cairo_t* cr) const {
    cairo_new_path(cr);
    cairo_arc(cr, X(circle_.centreX), Y(circle_.centreY), circle_.radius * frame_.PixelsPerMetreX(),
              circle_.startAngle, circle_.endAngle);
    // Back along the ground from the arc's end to its start.
    const double from = circle_.startsAtR ? slope_.span : 0;
    const double to = circle_.startsAtR ? 0 : slope_.span;
    for (const double corner : slope_.CornersBetween(from, to))
      cairo_line_to(cr, X(corner), Y(slope_.GroundDepth(corner)));
    cairo_line_to(cr, X(to), Y(slope_.GroundDepth(to)));
    cairo_close_path(cr);
    SetColour(cr, colours::kSlidingMass);
    cairo_fill(cr);
  }

  void DrawSliceBoundaries(cairo_t* cr) const {
    SetColour(cr, colours::kColumn);
    cairo_set_line_width(cr, 1.5);
    for (std::size_t index = 0; index <= d_.slices.size(); ++index) {
      const double x = static_cast<double>(index) * d_.dX;
      const double depth = circle_.DepthAt(x);
      if (!std::isnan(depth)) Line(cr, X(x), Y(slope_.GroundDepth(x)), X(x), Y(depth));
    }
  }

  // The column of soil the analysis used: from the ground down by z at the slice's mid-line.
  // Where it ends short of the circle a dashed line carries on to the circle; where it reaches
  // past the circle the part beyond is a dashed outline.
  void DrawColumn(cairo_t* cr, std::size_t index) const {
    const SliceDrawing& slice = d_.slices[index];
    const double top = slope_.GroundDepth(slice.X), bottom = top + slice.z;
    const double halfWidth = std::clamp(0.15 * d_.dX * frame_.PixelsPerMetreX(), 3.0, 18.0);
    const double left = X(slice.X) - halfWidth;
    const double circleDepth = circle_.DepthAt(slice.X);
    const bool meetsCircle =
        std::isnan(circleDepth) || std::fabs(Y(circleDepth) - Y(bottom)) < kVisibleGapPixels;
    const bool pastCircle = !meetsCircle && bottom > circleDepth && circleDepth > top;
    const double solidEnd = pastCircle ? circleDepth : bottom;
    SetColour(cr, slice.zCorrected ? colours::kCorrected : colours::kColumn);
    cairo_rectangle(cr, left, Y(std::min(top, solidEnd)), 2 * halfWidth,
                    std::fabs(Y(solidEnd) - Y(top)));
    cairo_fill(cr);
    if (!meetsCircle) {
      cairo_set_line_width(cr, 2.5);
      const double dashes[] = {8, 5};
      cairo_set_dash(cr, dashes, 2, 0);
      if (pastCircle) {
        cairo_rectangle(cr, left, Y(circleDepth), 2 * halfWidth, Y(bottom) - Y(circleDepth));
      } else {
        cairo_move_to(cr, X(slice.X), Y(bottom));
        cairo_line_to(cr, X(slice.X), Y(circleDepth));
      }
      cairo_stroke(cr);
      cairo_set_dash(cr, nullptr, 0, 0);
      Line(cr, left - 0.6 * halfWidth, Y(bottom), left + 2.6 * halfWidth, Y(bottom));
    }
    UseFont(cr, 20, FontWeight::Bold);
    // Under the column and the circle, and under the ground where the circle runs above it.
    const double numberDepth =
        std::max({top, bottom, std::isnan(circleDepth) ? bottom : circleDepth});
    // Kept inside the plot where the circle runs close to its bottom edge.
    const double numberTop = std::min(Y(numberDepth) + 14, BoxBottom() - 26);
    Place(LabelAt(cr, X(slice.X), numberTop, std::to_string(index + 1), Horizontal::Centre,
                  Vertical::Top, colours::kInk));
    if (slice.zCorrected) {
      UseFont(cr, 18, FontWeight::Bold);
      LabelAt(cr, X(slice.X) + halfWidth + 6, Y((top + solidEnd) / 2),
              "z* = " + FixedText(slice.z, 2), Horizontal::Left, Vertical::Middle,
              colours::kCorrected);
    }
  }

  void DrawWaterTable(cairo_t* cr, const SliceDrawing& slice) const {
    if (slice.h >= kNoWaterTable) return;
    const double left = slice.X - d_.dX / 2, right = slice.X + d_.dX / 2;
    SetColour(cr, colours::kWater);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, X(left), Y(slope_.GroundDepth(left) + slice.h));
    for (const double corner : slope_.CornersBetween(left, right))
      cairo_line_to(cr, X(corner), Y(slope_.GroundDepth(corner) + slice.h));
    cairo_line_to(cr, X(right), Y(slope_.GroundDepth(right) + slice.h));
    cairo_stroke(cr);
    const double tipX = X(slice.X + d_.dX / 4),
                 tipY = Y(slope_.GroundDepth(slice.X + d_.dX / 4) + slice.h);
    WaterSign(cr, tipX, tipY);
    UseFont(cr, 18, slice.hCorrected ? FontWeight::Bold : FontWeight::Normal);
    LabelAt(cr, tipX + 12, tipY - 6, (slice.hCorrected ? "h* = " : "h = ") + FixedText(slice.h, 2),
            Horizontal::Left, Vertical::Bottom,
            slice.hCorrected ? colours::kCorrected : colours::kWater);
  }

  // Thin and lighter, under the critical circle, so that it stays the one that reads first.
  void DrawOtherArcs(cairo_t* cr) const {
    Colour colour = colours::kSlipSurface;
    colour.alpha = 0.55;
    SetColour(cr, colour);
    cairo_set_line_width(cr, 1.2);
    for (const CircularDrawing::OtherCircle& other : d_.others) {
      const OtherArc arc = ArcOf(other, slope_.H);
      cairo_new_path(cr);
      cairo_arc(cr, X(other.centreX), Y(other.centreY), other.radius * frame_.PixelsPerMetreX(),
                arc.startAngle, arc.endAngle);
      cairo_stroke(cr);
    }
  }

  void DrawArc(cairo_t* cr) const {
    SetColour(cr, colours::kSlipSurface);
    cairo_set_line_width(cr, 4);
    cairo_new_path(cr);
    cairo_arc(cr, X(circle_.centreX), Y(circle_.centreY), circle_.radius * frame_.PixelsPerMetreX(),
              circle_.startAngle, circle_.endAngle);
    cairo_stroke(cr);
  }

  // The radius from the centre to the arc, where the arc passes below the centre or else at
  // its middle, labelled with the radius the user typed.
  double RadiusAngle() const {
    const double below = M_PI / 2;
    const bool belowOnArc =
        Turn(below - circle_.startAngle) <= circle_.endAngle - circle_.startAngle;
    return belowOnArc ? below : circle_.AngleAt(0.5);
  }

  void DrawRadius(cairo_t* cr) const {
    const double angle = RadiusAngle();
    const double arcX = circle_.XAt(angle), arcY = circle_.YAt(angle);
    SetColour(cr, colours::kSlipSurface);
    cairo_set_line_width(cr, 1.5);
    const double dashes[] = {10, 6};
    cairo_set_dash(cr, dashes, 2, 0);
    Line(cr, X(circle_.centreX), Y(circle_.centreY), X(arcX), Y(arcY));
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_set_line_width(cr, 2.5);
    Line(cr, X(circle_.centreX) - 10, Y(circle_.centreY), X(circle_.centreX) + 10,
         Y(circle_.centreY));
    Line(cr, X(circle_.centreX), Y(circle_.centreY) - 10, X(circle_.centreX),
         Y(circle_.centreY) + 10);
  }

  // The radius's label halfway along it, or lower when the centre lies far above the frame;
  // elsewhere along it, on either side, where that spot is taken by another label.
  void DrawRadiusLabel(cairo_t* cr) const {
    const double angle = RadiusAngle();
    const double arcX = circle_.XAt(angle), arcY = circle_.YAt(angle);
    const double visibleTop = frame_.World().yMin + unit_;
    double fraction = 0.6;
    if (circle_.centreY < visibleTop && arcY > circle_.centreY)
      fraction = std::min(fraction, (arcY - visibleTop) / (arcY - circle_.centreY) * 0.8);
    UseFont(cr, 20, FontWeight::Bold);
    const std::string text = "R = " + TypedText(d_.R) + " m";
    struct Spot {
      double x, y;
      Horizontal side;
    };
    std::vector<Spot> spots;
    for (const double along : {fraction, fraction * 0.75, fraction * 0.5, fraction * 1.25,
                               fraction * 0.25, fraction * 1.5})
      for (const Horizontal side : {Horizontal::Left, Horizontal::Right})
        spots.push_back(
            {X(arcX + (circle_.centreX - arcX) * along) + (side == Horizontal::Left ? 10 : -10),
             Y(arcY + (circle_.centreY - arcY) * along), side});
    const auto free = std::find_if(spots.begin(), spots.end(), [&](const Spot& spot) {
      return Free(LabelBox(cr, spot.x, spot.y, text, spot.side, Vertical::Middle));
    });
    const Spot& spot = free == spots.end() ? spots.front() : *free;
    Place(LabelAt(cr, spot.x, spot.y, text, spot.side, Vertical::Middle, colours::kSlipSurface));
  }

  void DrawLoad(cairo_t* cr, const SliceDrawing& slice) const {
    if (slice.q <= 0) return;
    const double length = 1.2 * unit_;
    SetColour(cr, colours::kLoad);
    cairo_set_line_width(cr, 2);
    const double offsets[] = {-d_.dX / 3, 0, d_.dX / 3};
    for (const double offset : offsets) {
      const double x = slice.X + offset, ground = slope_.GroundDepth(x);
      LoadArrow(cr, X(x), Y(ground - length), Y(ground));
    }
    cairo_move_to(cr, X(slice.X + offsets[0]),
                  Y(slope_.GroundDepth(slice.X + offsets[0]) - length));
    cairo_line_to(cr, X(slice.X), Y(slope_.GroundDepth(slice.X) - length));
    cairo_line_to(cr, X(slice.X + offsets[2]),
                  Y(slope_.GroundDepth(slice.X + offsets[2]) - length));
    cairo_stroke(cr);
    const double highestTail = std::min(slope_.GroundDepth(slice.X + offsets[0]),
                                        slope_.GroundDepth(slice.X + offsets[2])) -
                               length;
    LoadLabel(cr, X(slice.X), Y(highestTail), slice.q);
  }

  // A dimension line between two points, with arrows at both ends and its text in the middle.
  void Dimension(cairo_t* cr, double x1, double y1, double x2, double y2,
                 const std::string& text) const {
    if (std::hypot(x2 - x1, y2 - y1) < 1) return;
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 1.5);
    Line(cr, x1, y1, x2, y2);
    ArrowHead(cr, x1, y1, x1 - x2, y1 - y2, 12);
    ArrowHead(cr, x2, y2, x2 - x1, y2 - y1, 12);
    UseFont(cr, 19);
    // A text longer than a level dimension stands above it, leaving its arrows in sight.
    const bool above = y1 == y2 && TextWidth(cr, text) + 30 > std::fabs(x2 - x1);
    Place(LabelAt(cr, (x1 + x2) / 2, (y1 + y2) / 2 - (above ? 14 : 0), text, Horizontal::Centre,
                  above ? Vertical::Bottom : Vertical::Middle, colours::kInk));
  }

  void ExtensionLine(cairo_t* cr, double x1, double y1, double x2, double y2) const {
    SetColour(cr, colours::kInk);
    cairo_set_line_width(cr, 1);
    const double dashes[] = {3, 4};
    cairo_set_dash(cr, dashes, 2, 0);
    Line(cr, X(x1), Y(y1), X(x2), Y(y2));
    cairo_set_dash(cr, nullptr, 0, 0);
  }

  void DrawDimensions(cairo_t* cr) const {
    const double row = -3 * unit_, toe = slope_.b1 + slope_.L;
    for (const double x : {0.0, slope_.b1, toe, slope_.span})
      ExtensionLine(cr, x, slope_.GroundDepth(x), x, row - 0.4 * unit_);
    Dimension(cr, X(0), Y(row), X(slope_.b1), Y(row), "b1 = " + TypedText(d_.b1) + " m");
    Dimension(cr, X(slope_.b1), Y(row), X(toe), Y(row), "L = " + TypedText(d_.L) + " m");
    Dimension(cr, X(toe), Y(row), X(slope_.span), Y(row), "b2 = " + TypedText(d_.b2) + " m");
    const double column = std::max(slope_.span, toe) + 1.5 * unit_;
    ExtensionLine(cr, slope_.b1, 0, column + 0.4 * unit_, 0);
    ExtensionLine(cr, slope_.span, slope_.H, column + 0.4 * unit_, slope_.H);
    Dimension(cr, X(column), Y(0), X(column), Y(slope_.H), "H = " + TypedText(d_.H) + " m");
  }

  void DrawPoints(cairo_t* cr) const {
    UseFont(cr, 24, FontWeight::Bold);
    const struct {
      double x, y;
      const char* name;
      Horizontal side;
    } points[] = {{0, 0, "R", Horizontal::Right}, {slope_.span, slope_.H, "P", Horizontal::Left}};
    for (const auto& point : points) {
      SetColour(cr, colours::kInk);
      cairo_arc(cr, X(point.x), Y(point.y), 7, 0, 2 * M_PI);
      cairo_fill(cr);
      const double offset = point.side == Horizontal::Right ? -12 : 12;
      Place(LabelAt(cr, X(point.x) + offset, Y(point.y) - 12, point.name, point.side,
                    Vertical::Bottom, colours::kInk));
    }
  }

  const CircularDrawing& d_;
  SlopeShape slope_;
  CircleShape circle_;
  const PictureLayout& layout_;
  PlotFrame frame_;
  GroundLine ground_;
  double unit_;
  mutable std::vector<PixelRect> placed_;
};

}  // namespace

namespace {

// Calls `use` with the picture's size and its painter; NotDrawable with the reason when the
// circle cannot be drawn.
template <typename Use>
DrawingOutcome WithCircularPicture(const CircularDrawing& drawing, std::string& why, Use use) {
  const SlopeShape slope{drawing.b1, drawing.L, drawing.H,
                         static_cast<double>(drawing.b1) + drawing.b2 + drawing.L};
  const CircleShape circle = CircleOf(drawing, slope);
  if (!(slope.span > 0) || !std::isfinite(circle.radius) || circle.radius <= 0) {
    why = "cerchio non disegnabile";
    return DrawingOutcome::NotDrawable;
  }
  const PictureLayout layout =
      LayoutFor(WorldOf(drawing, slope, circle), FootnoteLines(FootnoteParts(drawing)).size());
  return use(layout.width, layout.height, Painter([&](cairo_t* cr) {
               CircularPainter(drawing, slope, circle, layout).Paint(cr);
             }));
}

}  // namespace

DrawingOutcome DrawCircular(const CircularDrawing& drawing, DrawingFiles& files) {
  return WithCircularPicture(drawing, files.why, [&](int width, int height, const Painter& paint) {
    return WriteSvgAndPng(files, width, height, paint);
  });
}

bool WriteCircularDrawing(const CircularDrawing& drawing, const std::string& pathStem,
                          std::string& why) {
  DrawingFiles files{pathStem, ExistingOutput::Replace, {}};
  const DrawingOutcome outcome = DrawCircular(drawing, files);
  why = files.why;
  return outcome == DrawingOutcome::Written;
}

draw::PictureTexts CircularDrawingTexts(const CircularDrawing& drawing) {
  draw::PictureTexts texts;
  std::string why;
  WithCircularPicture(drawing, why, [&](int width, int height, const Painter& paint) {
    texts = TextsOf(width, height, paint);
    return DrawingOutcome::Written;
  });
  return texts;
}

}  // namespace morv
