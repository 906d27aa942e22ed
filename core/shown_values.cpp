#include "core/shown_values.h"

#include "core/circular_tables.h"
#include "core/constants.h"
#include "core/real.h"

namespace morv {

float ShownMinimumRadius(const TrialCircle& circle) {
  return Store(Floor(10 * Ext(circle.Rmin)) / 10);
}

float ShownWholeForce(float sum) { return Store(Floor(sum)); }

float ShownFrictionAngle(float fPrimeRad) {
  return Store(Floor(Divide(fPrimeRad, kDegreesToRadians) + 0.9f));
}

float ReportedFrictionAngle(float fPrimeRad) {
  return Store(Divide(fPrimeRad, kDegreesToRadians) + 0.002f);
}

float ReportedSliceInclination(float iRad) {
  return Store(Floor(Divide(Ext(iRad) * 100, kDegreesToRadians)) / 100);
}

float ReportedStripInclination(float iRad) {
  return Store(Divide(Ext(iRad), kDegreesToRadians) + 0.001f);
}

float ReportedCoefficient(float sumFr, float sumFs) {
  return Store(Floor(Divide(1000 * Ext(sumFr), sumFs)) / 1000);
}

}  // namespace morv
