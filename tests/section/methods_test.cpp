// The methods against published values and against what must not change their k.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "section/section.h"

namespace morv::section {
namespace {

// Fredlund and Krahn's first case (1977) at a quarter of its size in SI units: a 2:1 slope
// 10 m high, one soil, dry, and the circle of their example.
Model FredlundKrahn(double scale = 1, double forceUnit = 1) {
  Model m;
  m.units = forceUnit == 1 ? UnitSystem::KiloNewton : UnitSystem::Newton;
  m.ground = {{0, 15 * scale}, {15 * scale, 15 * scale}, {35 * scale, 5 * scale},
              {42.5 * scale, 5 * scale}};
  m.soils = {{"argilla", 20 * forceUnit, 20 * forceUnit, Strength::Drained,
              25 * scale * forceUnit, 20}};
  m.layers = {{0, {}}};
  m.gammaW = DefaultGammaW(m.units);
  return m;
}

const Circle kCircle{{30, 22.5}, 20};

double K(const Model& draft, const Surface& surface, int slices, Method method) {
  SlicedSurface sliced;
  EXPECT_EQ(SliceSurface(BuildModel(draft), surface, slices, sliced), SlicingStatus::Sliced);
  const MethodResult result = Solve(method, sliced);
  EXPECT_EQ(result.ending, Ending::Converged) << MethodKey(method);
  return result.k.value_or(NAN);
}

Model Mirrored(Model m) {
  Polyline ground;
  for (auto p = m.ground.rbegin(); p != m.ground.rend(); ++p) ground.push_back({-p->x, p->z});
  m.ground = ground;
  return m;
}

TEST(SectionMethods, MeetPublishedValuesAndInvariances) {
  struct Case {
    std::string name;
    Method method;
    std::function<double()> k;
    double expected;
    double tolerance;  // relative
  };
  const auto fk = [](Method method, int slices = 200) {
    return [=] { return K(FredlundKrahn(), kCircle, slices, method); };
  };
  const Case cases[] = {
      {"published Ordinary", Method::Ordinary, fk(Method::Ordinary), 1.928, 0.005},
      {"published Bishop", Method::Bishop, fk(Method::Bishop), 2.080, 0.005},
      {"published Spencer", Method::Spencer, fk(Method::Spencer), 2.073, 0.005},
      {"published Morgenstern-Price, constant f", Method::MorgensternPriceConstant,
       fk(Method::MorgensternPriceConstant), 2.076, 0.005},
      {"half-sine against Spencer", Method::MorgensternPrice, fk(Method::MorgensternPrice),
       K(FredlundKrahn(), kCircle, 200, Method::Spencer), 0.005},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.k(), c.expected, c.tolerance * c.expected) << c.name;

  // What must leave every method's k as it is, to 1e-4.
  for (const Method method : {Method::Ordinary, Method::Bishop, Method::Spencer,
                              Method::MorgensternPrice, Method::MorgensternPriceConstant}) {
    const double k = K(FredlundKrahn(), kCircle, 400, method);
    const struct {
      std::string name;
      double k;
    } same[] = {
        {"lengths and c scaled by 7", K(FredlundKrahn(7), Circle{{210, 157.5}, 140}, 400, method)},
        {"mirrored", K(Mirrored(FredlundKrahn()), Circle{{-30, 22.5}, 20}, 400, method)},
        {"in N", K(FredlundKrahn(1, 1000), kCircle, 400, method)},
        {"800 slices", K(FredlundKrahn(), kCircle, 800, method)},
    };
    for (const auto& s : same) EXPECT_NEAR(s.k, k, 1e-4) << MethodKey(method) << ": " << s.name;
  }
}

TEST(SectionMethods, BishopEqualsOrdinaryWithoutFrictionOnACircle) {
  Model m = FredlundKrahn();
  m.soils[0].strength = Strength::Undrained;
  m.soils[0].phi = 0;
  m.soils[0].c = 40;
  for (const int slices : {6, 50, 333}) {
    SlicedSurface sliced;
    ASSERT_EQ(SliceSurface(BuildModel(m), kCircle, slices, sliced), SlicingStatus::Sliced);
    const MethodResult ordinary = Solve(Method::Ordinary, sliced);
    const MethodResult bishop = Solve(Method::Bishop, sliced);
    ASSERT_TRUE(ordinary.k && bishop.k);
    EXPECT_EQ(*bishop.k, *ordinary.k) << slices << " slices";
  }
}

// A polyline through a slope of two soils with a water line: the full-equilibrium methods
// need no moment centre and agree with each other, Bishop states the centre it used.
TEST(SectionMethods, PolylineStatesTheMomentCentreAndFullEquilibriumAgrees) {
  Model m = FredlundKrahn();
  m.soils.push_back({"limo", 18, 20, Strength::Drained, 10, 30});
  m.layers.push_back({1, {{0, 8}, {42.5, 4}}});
  m.water.kind = WaterKind::Line;
  m.water.line = {{0, 10}, {42.5, 3}};
  const PolylineSurface surface{{{10, 15}, {20, 6}, {33, 4.5}, {38, 5}}};
  SlicedSurface sliced;
  ASSERT_EQ(SliceSurface(BuildModel(m), surface, 100, sliced), SlicingStatus::Sliced);
  EXPECT_EQ(sliced.momentCentreKind, MomentCentreKind::EndsAndDeepest);
  const MethodResult bishop = Solve(Method::Bishop, sliced);
  ASSERT_TRUE(bishop.momentCentre);
  // The centre is as far from both ends as from the deepest vertex (33, 4.5).
  const Point o = *bishop.momentCentre;
  EXPECT_NEAR(std::hypot(o.x - 10, o.z - 15), std::hypot(o.x - 33, o.z - 4.5), 1e-9);
  EXPECT_NEAR(std::hypot(o.x - 38, o.z - 5), std::hypot(o.x - 33, o.z - 4.5), 1e-9);
  const MethodResult spencer = Solve(Method::Spencer, sliced);
  const MethodResult constant = Solve(Method::MorgensternPriceConstant, sliced);
  ASSERT_TRUE(spencer.k && constant.k && bishop.k);
  EXPECT_NEAR(*spencer.k, *constant.k, 1e-6);
  EXPECT_FALSE(spencer.momentCentre);
  // A rigorous result leaves no force over at the toe.
  EXPECT_NEAR(spencer.forces.back().E, 0, 1e-6 * 1e4);
}

}  // namespace
}  // namespace morv::section
