#include "slope_search/circle_evaluation.h"

#include "core/constants.h"
#include "core/fellenius_forces.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "system/failure.h"

namespace morv {

namespace {

// The dialogue's slices of the circle, with the review's water table and load on each.
// Returns false when a slice lies above the ground.
bool BuildSlicesOf(const SearchSlope& search, const TrialCircle& circle, SliceTable& slices) {
  slices.n = search.n;
  slices.dX = SliceWidth(circle, search.slope, search.n);
  for (float j = 1; j <= slices.n; j = NextNumber(j)) {
    BuildSliceColumn(slices, j, circle, search.slope);
    if (SliceAboveGround(slices, j)) return false;
    const int slot = Slot(j);
    slices.h[slot] = search.h;
    slices.q[slot] = search.q;
  }
  return true;
}

CircleOutcome Solve(const SearchSlope& search, TrialCircle& circle, SliceTable& slices) {
  if (!RadiusAccepted(circle, circle.R)) return {CircleVerdict::RadiusTooSmall, 0};
  FitCircle(circle, search.slope);
  if (!BuildSlicesOf(search, circle, slices)) return {CircleVerdict::AboveGround, 0};
  if (ComputeForces(slices, circle, search.C) != CoefficientOutcome::Computed ||
      !(slices.sumFs > 0))
    return {CircleVerdict::NoDrivingForce, 0};
  if (!(slices.sumFr > 0)) return {CircleVerdict::NoResistingForce, slices.k};
  return {CircleVerdict::Admissible, slices.k};
}

// The circle on the ends, its radius already set, solved into `circle` and `slices`.
CircleOutcome SolveOnEnds(const SearchSlope& search, const CircleEnds& ends, TrialCircle& circle,
                          SliceTable& slices) {
  if (ends.verdict != CircleVerdict::Admissible) return {ends.verdict, 0};
  try {
    return Solve(search, circle, slices);
  } catch (const Failure&) {
    return {CircleVerdict::ArithmeticFailure, 0};
  }
}

}  // namespace

SlopeGeometry TypedSlope(float L, float H, float Yt, float fPrime, float c) {
  SlopeGeometry slope;
  slope.L = L;
  slope.H = H;
  slope.Yt = Yt;
  slope.fPrime = fPrime;
  slope.fPrimeRad = Store(Ext(kDegreesToRadians) * fPrime);
  slope.c = c;
  return slope;
}

CircleEnds MeasureCircleEnds(const SearchSlope& search, float b1, float b2) {
  CircleEnds ends;
  ends.circle.b1 = b1;
  ends.circle.b2 = b2;
  try {
    MeasureChord(ends.circle, search.slope);
    if (!HasChord(ends.circle)) return ends;
    AddRadiusMargin(ends.circle);
    ends.verdict = CircleVerdict::Admissible;
  } catch (const Failure&) {
    ends.verdict = CircleVerdict::ArithmeticFailure;
  }
  return ends;
}

CircleOutcome EvaluateCircle(const SearchSlope& search, const CircleEnds& ends, float R) {
  TrialCircle circle = ends.circle;
  circle.R = R;
  SliceTable slices;
  return SolveOnEnds(search, ends, circle, slices);
}

EvaluatedCircle EvaluateCircleFully(const SearchSlope& search, float b1, float b2, float R) {
  const CircleEnds ends = MeasureCircleEnds(search, b1, b2);
  EvaluatedCircle evaluated;
  evaluated.circle = ends.circle;
  evaluated.circle.R = R;
  evaluated.outcome = SolveOnEnds(search, ends, evaluated.circle, evaluated.slices);
  return evaluated;
}

std::vector<int> SlicesResistingNegatively(const SliceTable& slices) {
  std::vector<int> found;
  for (float j = 1; j <= slices.n; j = NextNumber(j))
    if (slices.Fr[Slot(j)] < 0) found.push_back(Slot(j));
  return found;
}

}  // namespace morv
