#include "core/slice_geometry.h"

#include "core/real.h"

namespace morv {

void SetNoWaterTable(SliceTable& slices) {
  // Slot 0 stays unset: slices are counted from 1.
  for (int slot = 1; slot < kTableSlots; ++slot) slices.h[slot] = kNoWaterTable;
}

void MeasureChord(TrialCircle& circle, const SlopeGeometry& slope) {
  circle.span = Store(Ext(circle.b1) + circle.b2 + slope.L);
  circle.rise = slope.H;
  circle.chord2 = Store(Ext(circle.span) * circle.span + Ext(circle.rise) * circle.rise);
  circle.Rmin = Store(SquareRoot(circle.chord2) / 2);
}

void AddRadiusMargin(TrialCircle& circle) { circle.Rmin = Store(Ext(circle.Rmin) + 0.01f); }

bool HasChord(const TrialCircle& circle) { return circle.span != 0; }

bool RadiusAccepted(const TrialCircle& circle, float R) { return R > circle.Rmin; }

void FitCircle(TrialCircle& circle, const SlopeGeometry& slope) {
  const float span = circle.span;
  const float rise = circle.rise;
  // d is the distance of the centre from the chord, s the height of the arc over it.
  const float d = Store(SquareRoot(Ext(circle.R) * circle.R - Ext(circle.Rmin) * circle.Rmin));
  const float s = Store(Ext(circle.R) - d);
  // The arc's point farthest from the chord, on the deeper side of it.
  const float alpha = Store(ArcTangent(Divide(rise, span)));
  const float x3 = Store(Ext(span) / 2 - Sine(alpha) * s);
  const float y3 = Store(Cosine(alpha) * s + Ext(slope.H) / 2);
  const float r3 = Store(Ext(x3) * x3 + Ext(y3) * y3);
  // x^2 + y^2 + D x + E y = 0 passes through the origin R; these two make it pass through
  // P = (span, rise) and (x3, y3) as well.
  circle.D =
      Store(Divide(Ext(circle.chord2) * y3 - Ext(r3) * rise, Ext(x3) * rise - Ext(y3) * span));
  circle.E =
      Store(Divide(Ext(r3) * span - Ext(circle.chord2) * x3, Ext(x3) * rise - Ext(y3) * span));
}

float SliceWidth(const TrialCircle& circle, const SlopeGeometry& slope, float n) {
  return Store(Divide(Ext(circle.b1) + circle.b2 + slope.L, n));
}

float CircleRoot(const TrialCircle& circle, float x) {
  return Store(SquareRoot(Ext(circle.E) * circle.E - (Ext(x) * x + Ext(x) * circle.D) * 4));
}

namespace {

// Height of soil above the circle at x: the circle's depth below the crest level, less the
// depth of the ground, which is 0 on the crest, falls along the face and is H beyond the toe.
float SoilAboveCircle(float x, float w, const TrialCircle& circle, const SlopeGeometry& slope) {
  const Extended circleDepth = (-Ext(circle.E) + w) * 0.5L;
  if (x < circle.b1) return Store(circleDepth);
  if (x < Ext(circle.b1) + slope.L) {
    return Store(circleDepth - Divide((Ext(x) - circle.b1) * slope.H,
                                      (Ext(circle.span) - circle.b1) - circle.b2));
  }
  return Store(circleDepth - slope.H);
}

}  // namespace

void BuildSliceColumn(SliceTable& slices, float j, const TrialCircle& circle,
                      const SlopeGeometry& slope) {
  const int slot = Slot(j);
  const float X = Store(Ext(j) * slices.dX - Ext(slices.dX) / 2);
  const float w = CircleRoot(circle, X);
  slices.X[slot] = X;
  slices.z[slot] = SoilAboveCircle(X, w, circle, slope);
  slices.c[slot] = slope.c;
  slices.fPrime[slot] = slope.fPrimeRad;
  slices.Yt[slot] = slope.Yt;
  // The circle's depth cut down to whole millimetres, from the root itself and not from z.
  slices.Y[slot] = Store(Floor(500 * (-Ext(circle.E) + w)) / 1000);
}

bool SliceAboveGround(const SliceTable& slices, float j) { return slices.z[Slot(j)] < 0; }

}  // namespace morv
