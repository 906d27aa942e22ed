#include "core/fellenius_forces.h"

#include "core/constants.h"
#include "core/real.h"
#include "core/slice_geometry.h"

namespace morv {

namespace {

void ComputeSliceForces(SliceTable& slices, int slot, const TrialCircle& circle, float C) {
  const float X = slices.X[slot];
  const float z = slices.z[slot];
  const float h = slices.h[slot];
  const float Yt = slices.Yt[slot];
  const float fPrime = slices.fPrime[slot];
  const float c = slices.c[slot];
  const float q = slices.q[slot];

  const float w = CircleRoot(circle, X);
  // The slope of the circle at the mid-line, positive where it descends towards P.
  const float i = Store(ArcTangent(Divide(-(Ext(X) * 2 + circle.D), w)));
  slices.i[slot] = i;
  // Height of the water table above the circle.
  float u = Store(Ext(z) - h);
  if (h > z) u = 0;

  // The sine, cosine and tangent are each taken once: the same function of the same value
  // gives the same bits every time, and a circle of a search uses them thousands of times.
  const Extended sinI = Sine(i);
  const Extended cosI = Cosine(i);
  const Extended tanFPrime = Tangent(fPrime);

  // Driving force: weight and load along the circle, then the seismic action of both.
  float Fs = Store((Ext(Yt) * z + q) * sinI);
  Fs = Store(Ext(C) * q * cosI + Fs);
  Fs = Store(Ext(Yt) * C * z * cosI + Fs);
  Fs = Store(Ext(Fs) * slices.dX);
  slices.Fs[slot] = Fs;
  slices.sumFs = Store(Ext(Fs) + slices.sumFs);

  // Resisting force: cohesion and friction, less the friction lost to the pore pressure.
  float T = Store(Divide(c, cosI));
  T = Store(Ext(Yt) * z * cosI * tanFPrime + T);
  T = Store(cosI * q * tanFPrime + T);
  T = Store(Ext(T) - Divide(Ext(kYa) * u * tanFPrime, cosI));
  T = Store(Ext(T) * slices.dX);
  slices.Fr[slot] = T;
  slices.sumFr = Store(Ext(slices.sumFr) + T);
}

}  // namespace

CoefficientOutcome ComputeForces(SliceTable& slices, const TrialCircle& circle, float C) {
  // Both sums start from zero on every circle.
  slices.sumFs = 0;
  slices.sumFr = 0;
  for (float j = 1; j <= slices.n; j = NextNumber(j)) {
    ComputeSliceForces(slices, Slot(j), circle, C);
  }
  if (slices.sumFs == 0) return CoefficientOutcome::NoDrivingForce;
  slices.k = Store(Divide(slices.sumFr, slices.sumFs));
  return CoefficientOutcome::Computed;
}

}  // namespace morv
