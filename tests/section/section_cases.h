#pragma once

// The cases the engine's tests share: Fredlund and Krahn's first slope and its circle, the k
// of one method on one surface, the mirror image of a ground, and the forces a method's
// result leaves unbalanced, summed apart from the methods' own arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "section/section.h"

namespace morv::section {

// Fredlund and Krahn's first case (1977) at a quarter of its size in SI units: a 2:1 slope
// 10 m high, one soil, dry, and the circle of their example.
inline Model FredlundKrahn(double scale = 1, double forceUnit = 1) {
  Model m;
  m.units = forceUnit == 1 ? UnitSystem::KiloNewton : UnitSystem::Newton;
  m.ground = {{0, 15 * scale},
              {15 * scale, 15 * scale},
              {35 * scale, 5 * scale},
              {42.5 * scale, 5 * scale}};
  m.soils = {
      {"argilla", 20 * forceUnit, 20 * forceUnit, Strength::Drained, 25 * scale * forceUnit, 20}};
  m.layers = {{0, {}}};
  m.gammaW = DefaultGammaW(m.units);
  return m;
}

inline const Circle kCircle{{30, 22.5}, 20};

inline double K(const Model& draft, const Surface& surface, int slices, Method method) {
  SlicedSurface sliced;
  EXPECT_EQ(SliceSurface(BuildModel(draft), surface, slices, sliced), SlicingStatus::Sliced);
  const MethodResult result = Solve(method, sliced);
  EXPECT_EQ(result.ending, Ending::Converged) << MethodKey(method);
  return result.k.value_or(NAN);
}

// The published slope in undrained clay of strength cu, where on a circle every method's k is
// R times the integral of cu along the arc over the driving moment.
inline Model Undrained(double cu) {
  Model m = FredlundKrahn();
  m.soils[0].strength = Strength::Undrained;
  m.soils[0].phi = 0;
  m.soils[0].c = cu;
  return m;
}

inline SlicedSurface Sliced(const Model& draft, const Surface& surface, int count) {
  SlicedSurface sliced;
  EXPECT_EQ(SliceSurface(BuildModel(draft), surface, count, sliced), SlicingStatus::Sliced);
  return sliced;
}

inline double KOf(const SlicedSurface& sliced, Method method) {
  const MethodResult result = Solve(method, sliced);
  EXPECT_EQ(result.ending, Ending::Converged) << MethodKey(method);
  return result.k.value_or(NAN);
}

inline Model Mirrored(Model m) {
  Polyline ground;
  for (auto p = m.ground.rbegin(); p != m.ground.rend(); ++p) ground.push_back({-p->x, p->z});
  m.ground = ground;
  return m;
}

// The sums over the whole mass of every force the slices carry, written here from the slices
// and the forces a method returned, apart from the methods' own arithmetic: the weight and the
// vertical seismic force at the mid-line, kh W at the centroid, the loads where they act, N
// and S at the middle of the base. A rigorous root leaves none of the three over.
struct Balance {
  double vertical = 0, horizontal = 0, moment = 0;  // each divided by the scale below
};
inline Balance Unbalanced(const SlicedSurface& sliced, const MethodResult& result,
                          std::optional<Point> about = std::nullopt) {
  Balance sums;
  double scale = 0, width = sliced.xExit - sliced.xEntry;
  // Full equilibrium holds about any point; the moment methods' about their centre.
  const Point o = about.value_or(Point{sliced.xEntry - 3 * width, -2 * width});
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    const SliceForces& f = result.forces[i];
    const double N = f.NPrime + s.u * s.baseLength;
    // In the frame where the mass slides towards increasing x, z upwards.
    const auto x = [&](double at) { return sliced.direction * (at - o.x); };
    const double soilQh = s.kh * s.W, soilQv = s.kv * s.W;
    const double fx = N * s.sinAlpha - f.S * s.cosAlpha + s.Qh + s.H;
    const double fz = N * s.cosAlpha + f.S * s.sinAlpha - s.W - s.P - s.Qv - s.Ww;
    sums.horizontal += fx;
    sums.vertical += fz;
    // Moments counterclockwise in that frame: r x F = x Fz - z Fx.
    const double zb = s.zBase - o.z;
    sums.moment +=
        x(s.x) * (N * s.cosAlpha + f.S * s.sinAlpha) - zb * (N * s.sinAlpha - f.S * s.cosAlpha);
    sums.moment -= x(s.x) * (s.W + soilQv) + x(s.xLoad) * (s.P + s.Qv - soilQv);
    sums.moment -= (s.zCentroid - o.z) * soilQh + (s.zLoad - o.z) * (s.Qh - soilQh);
    // The water standing on the top and the horizontal loads and thrusts at their levels.
    sums.moment -= x(s.xWw) * s.Ww + (s.Hz - o.z * s.H);
    scale += s.W + s.P;
  }
  return {sums.vertical / scale, sums.horizontal / scale, sums.moment / (scale * width)};
}

}  // namespace morv::section
