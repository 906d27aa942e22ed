#pragma once

// The roundings that the screens and the reports apply to a stored value before they show
// it, kept together so that the two places that show one quantity cannot drift apart. Each
// is a formula of its own, rounded once when its result is stored; none changes a table.

namespace morv {

struct TrialCircle;

// The half chord as the screen shows it: rounded down to a tenth of a metre.
float ShownMinimumRadius(const TrialCircle& circle);
// A sum of forces on the results screen: cut down to whole newtons.
float ShownWholeForce(float sum);
// The friction angle the slice review proposes, in whole degrees; a tenth of a degree or more
// rounds up.
float ShownFrictionAngle(float fPrimeRad);

// The friction angle in the circular report, in degrees, lifted a little so that a typed
// whole angle does not show one hundredth less.
float ReportedFrictionAngle(float fPrimeRad);
// The inclination of a slice in the circular report, in degrees cut to hundredths,
// downwards for a negative angle.
float ReportedSliceInclination(float iRad);
// The inclination under a strip in the general report, in degrees; a thousandth is added
// before the picture rounds the value to hundredths.
float ReportedStripInclination(float iRad);
// The coefficient of both reports, cut to three decimals, so that a value just under the
// admissible one never reads as reaching it.
float ReportedCoefficient(float sumFr, float sumFs);

}  // namespace morv
