#pragma once

// The geometry of one trial circle, as plain functions over the tables of the circular
// method: the chord from R to P, the circle through both ends and the column of every slice.
// Every named result is stored as a single-precision real.

#include "core/circular_tables.h"
#include "core/shown_values.h"

namespace morv {

// Every slice without a water table: the depths are set once per run, so that the
// corrections of one trial circle hold for the next.
void SetNoWaterTable(SliceTable& slices);

// span, rise, chord2 and, as Rmin, the half chord of the circle's entry and exit points.
void MeasureChord(TrialCircle& circle, const SlopeGeometry& slope);
// ShownMinimumRadius, the half chord as the screen shows it, stands with the other roundings
// for display in core/shown_values.h.
// From now on Rmin is the half chord plus 0.01 m, and a radius must exceed it.
void AddRadiusMargin(TrialCircle& circle);
// A chord of no length (b1 + b2 + L = 0) leaves no circle to build.
bool HasChord(const TrialCircle& circle);
// A radius not above the minimum one is too small.
bool RadiusAccepted(const TrialCircle& circle, float R);

// D and E of the circle through R, P and the point of the arc farthest from the chord.
void FitCircle(TrialCircle& circle, const SlopeGeometry& slope);
// The common width of n slices over the span.
float SliceWidth(const TrialCircle& circle, const SlopeGeometry& slope, float n);
// The root of the discriminant of the circle equation on the vertical through x.
float CircleRoot(const TrialCircle& circle, float x);
// X, Y and z of slice j, and the reference soil values; h and q stay as they are.
void BuildSliceColumn(SliceTable& slices, float j, const TrialCircle& circle,
                      const SlopeGeometry& slope);
// The circle runs above the ground at slice j: its height of soil is negative.
bool SliceAboveGround(const SliceTable& slices, float j);

}  // namespace morv
