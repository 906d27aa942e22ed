// Tension cracks, water standing on the slope, strength growing with depth, line and
// horizontal loads and the Janbu methods, against hand computations, the published value and
// what must leave a k as it is.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "section/section.h"
#include "section/section_cases.h"

namespace morv::section {
namespace {

// The published slope's circle meets the crest at z = 15 and the toe's level at z = 5; on a
// circle without friction every method's k is R times the integral of c along the arc over
// the driving moment, so what a term adds to the driving moment shows as R C (1/k' - 1/k).
struct Arc {
  double psi1 = 0, psi2 = 0;  // angles of the ends from the downward vertical, towards +x
  double Angle() const { return psi2 - psi1; }
};
Arc ArcBetween(const Circle& circle, double zLeft, double zRight) {
  const double r = circle.radius;
  const double dxLeft = -std::sqrt(r * r - std::pow(circle.centre.z - zLeft, 2));
  const double dxRight = std::sqrt(r * r - std::pow(circle.centre.z - zRight, 2));
  return {std::asin(dxLeft / r), std::asin(dxRight / r)};
}

TEST(SectionJanbu, MatchesThePublishedValueAndItsOwnCorrection) {
  const SlicedSurface sliced = Sliced(FredlundKrahn(), kCircle, 200);
  const MethodResult simplified = Solve(Method::Janbu, sliced);
  const MethodResult corrected = Solve(Method::JanbuCorrected, sliced);
  ASSERT_TRUE(simplified.k && corrected.k && corrected.f0);
  // Fredlund and Krahn publish 2.041 for Janbu's simplified method on this circle: the value
  // with f0 lies within 1 % of it, the one without it 8 % below, where the same equations
  // summed apart from the engine over 2000 slices put it.
  EXPECT_NEAR(*corrected.k, 2.041, 0.01 * 2.041);
  EXPECT_NEAR(*simplified.k, 1.877, 0.001 * 1.877);
  // f0 by hand: d is the sagitta of the chord from (11.46, 15) to (39.68, 5), L its length,
  // and b1 = 0.50 for a soil with both c' and phi'.
  const Arc arc = ArcBetween(kCircle, 15, 5);
  const Point a{30 + 20 * std::sin(arc.psi1), 15}, b{30 + 20 * std::sin(arc.psi2), 5};
  const double L = std::hypot(b.x - a.x, b.z - a.z);
  const double d = 20 - 20 * std::cos(0.5 * arc.Angle());
  const double f0 = 1 + 0.5 * (d / L - 1.4 * (d / L) * (d / L));
  EXPECT_NEAR(corrected.L, L, 1e-9);
  EXPECT_NEAR(corrected.d, d, 1e-3);
  EXPECT_EQ(corrected.b1, 0.5);
  EXPECT_NEAR(*corrected.f0, f0, 1e-4);
  EXPECT_NEAR(*corrected.k, *simplified.k * *corrected.f0, 1e-12);
  EXPECT_FALSE(simplified.f0);

  // b1 follows the strength of the bases.
  Model sand = FredlundKrahn();
  sand.soils[0].c = 0;
  const struct {
    std::string name;
    Model model;
    double b1;
  } strengths[] = {{"c only", Undrained(40), 0.69}, {"phi only", sand, 0.31}};
  for (const auto& s : strengths)
    EXPECT_EQ(Solve(Method::JanbuCorrected, Sliced(s.model, kCircle, 50)).b1, s.b1) << s.name;
}

// A single plane under a rigid wedge: with no side forces its equilibrium alone gives
// k = (c L + W cos(alpha) tan(phi)) / (W sin(alpha)), which Janbu's horizontal balance with
// Bishop's normals reproduces; a horizontal line load on the wedge adds H cos(alpha) to the
// driving force and takes H sin(alpha) tan(phi) from the resisting one.
TEST(SectionJanbu, SolvesTheWedgeOnAPlane) {
  Model m = FredlundKrahn();
  m.soils[0].c = 5;
  m.soils[0].phi = 30;
  const PolylineSurface plane{{{5, 16.875}, {36, 5.25}}};
  const double W = 20 * 18.75, alpha = std::atan(7.5 / 20), L = std::hypot(20, 7.5);
  const double tanPhi = std::tan(30 * M_PI / 180);
  for (const double H : {0.0, 40.0, -25.0}) {
    Model loaded = m;
    if (H != 0) loaded.lineLoads = {{14, H, 0, LoadKind::Q, false}};
    const double N = W * std::cos(alpha) - H * std::sin(alpha);
    const double T = W * std::sin(alpha) + H * std::cos(alpha);
    const double expected = (5 * L + N * tanPhi) / T;
    const SlicedSurface sliced = Sliced(loaded, plane, 60);
    for (const Method method : {Method::Janbu, Method::Spencer})
      EXPECT_NEAR(KOf(sliced, method), expected, 1e-6 * expected)
          << MethodKey(method) << " H " << H;
  }
}

// On a circle without friction the Ordinary method is exact and a load's whole effect is its
// moment about the centre: H (zc - z) for a horizontal force at the ground's level z, V (xc -
// x) for a vertical one, each in the sense that drives the mass towards the toe.
TEST(SectionLoads, LineAndHorizontalLoadsTakeTheirMomentAboutTheCentre) {
  const Arc arc = ArcBetween(kCircle, 15, 5);
  const double cu = 40, resisting = cu * 20 * 20 * arc.Angle();
  const int count = 1000;
  const double k0 = KOf(Sliced(Undrained(cu), kCircle, count), Method::Ordinary);
  const struct {
    std::string name;
    std::vector<LineLoad> lineLoads;
    std::vector<Load> loads;
    double moment;  // what the loads add to the driving moment about (30, 22.5)
  } cases[] = {
      {"H towards the toe on the face", {{20, 50, 0, LoadKind::Q, false}}, {}, 50 * (22.5 - 12.5)},
      {"H towards the crest on the face",
       {{20, -50, 0, LoadKind::Q, false}},
       {},
       -50 * (22.5 - 12.5)},
      {"H on the crest", {{13, 30, 0, LoadKind::Q, false}}, {}, 30 * (22.5 - 15)},
      {"V on the face", {{20, 0, 80, LoadKind::Q, false}}, {}, 80 * (30 - 20)},
      {"V beyond the centre", {{33, 0, 80, LoadKind::Q, false}}, {}, 80 * (30 - 33)},
      {"H and V together",
       {{20, 50, 80, LoadKind::Q, false}},
       {},
       50 * (22.5 - 12.5) + 80 * (30 - 20)},
      {"outside the mass", {{5, 50, 80, LoadKind::Q, false}}, {}, 0},
      // qh = 10 over x 17 to 21 of the face: 40 at the strip's middle, z = 13.
      {"strip's horizontal pressure",
       {},
       {{17, 21, 0, 0, LoadKind::Q, false, 10}},
       40 * (22.5 - 13)},
  };
  for (const auto& c : cases) {
    Model m = Undrained(cu);
    m.lineLoads = c.lineLoads;
    m.loads = c.loads;
    const SlicedSurface sliced = Sliced(m, kCircle, count);
    const double k = KOf(sliced, Method::Ordinary);
    EXPECT_NEAR(resisting / k - resisting / k0, c.moment, 1e-3 * (1 + std::fabs(c.moment)))
        << c.name;
    // Without friction Bishop's k is the same.
    EXPECT_NEAR(KOf(sliced, Method::Bishop), k, 1e-9 * k) << c.name;
  }
}

// A crack at the crest, its depth reached where the circle lies that far below the crest: the
// mass ends there, and the water in it adds gamma_w z^2 / 2 at a third of its height to the
// driving moment, here against the Ordinary method's moment sum on a circle without friction.
TEST(SectionCrack, EndsTheMassAtItsBaseAndPushesWithItsWater) {
  const double cu = 40, depth = 3;
  const Circle circle = kCircle;
  const Arc arc = ArcBetween(circle, 15 - depth, 5);
  const double xCrack = 30 + 20 * std::sin(arc.psi1);
  const double resisting = cu * 20 * 20 * arc.Angle();
  const int count = 1000;
  double kDry = 0;
  for (const double water : {0.0, 0.5, 1.0}) {
    Model m = Undrained(cu);
    m.crack = TensionCrack{depth, std::nullopt, std::nullopt, water};
    const SlicedSurface sliced = Sliced(m, circle, count);
    ASSERT_TRUE(sliced.cracked);
    EXPECT_NEAR(sliced.xCrack, xCrack, 1e-9);
    EXPECT_NEAR(sliced.xEntry, xCrack, 1e-9);
    EXPECT_NEAR(sliced.crackDepth, depth, 1e-9);
    const double filled = water * depth;
    EXPECT_NEAR(sliced.crackThrust, 0.5 * 9.81 * filled * filled, 1e-9);
    const double zThrust = 15 - depth + filled / 3;
    EXPECT_NEAR(sliced.zCrackThrust, zThrust, 1e-9);
    const double k = KOf(sliced, Method::Ordinary);
    if (water == 0) kDry = k;
    EXPECT_NEAR(resisting / k - resisting / kDry, sliced.crackThrust * (22.5 - zThrust), 1e-3)
        << "water " << water;
  }
  // The dry crack takes the mass above its base away from the uncracked circle.
  EXPECT_GT(kDry, 0);
  EXPECT_LT(kDry, KOf(Sliced(Undrained(cu), circle, count), Method::Ordinary) * 1.2);
}

// Where the crack may open and how deep: the crest by default, z0 = 2 c / (gamma sqrt(Ka))
// without a depth, the range's edge when the surface reaches the depth beyond it, nothing
// when the upper end lies outside the range.
TEST(SectionCrack, PlacesItselfWithinItsRange) {
  const double ka = std::pow(std::tan((45 - 10) * M_PI / 180), 2);
  const double z0 = 2 * 25 / (20 * std::sqrt(ka));
  Model byDefault = FredlundKrahn();
  byDefault.crack = TensionCrack{};
  const Model built = BuildModel(byDefault);
  EXPECT_TRUE(built.crackDepthDefault);
  EXPECT_NEAR(built.crackDepth, z0, 1e-12);
  EXPECT_EQ(built.crackX1, 0);
  EXPECT_EQ(built.crackX2, 15);
  const Arc arc = ArcBetween(kCircle, 15 - z0, 5);
  SlicedSurface sliced;
  ASSERT_EQ(SliceSurface(built, kCircle, 50, sliced), SlicingStatus::Sliced);
  EXPECT_NEAR(sliced.xCrack, 30 + 20 * std::sin(arc.psi1), 1e-9);

  // A range ending at x = 12 stops the crack there, shallower than asked.
  Model narrow = FredlundKrahn();
  narrow.crack = TensionCrack{4, 0.0, 12.0, 1};
  ASSERT_EQ(SliceSurface(BuildModel(narrow), kCircle, 50, sliced), SlicingStatus::Sliced);
  EXPECT_EQ(sliced.xCrack, 12);
  EXPECT_NEAR(sliced.crackDepth, 15 - (22.5 - std::sqrt(400 - 18 * 18)), 1e-9);
  // A range on the face, where no upper end of this circle lies: no crack.
  Model face = FredlundKrahn();
  face.crack = TensionCrack{2, 20.0, 30.0, 0};
  ASSERT_EQ(SliceSurface(BuildModel(face), kCircle, 50, sliced), SlicingStatus::Sliced);
  EXPECT_FALSE(sliced.cracked);
  // A shallow circle that never reaches the crack's depth inside the range is cut away whole.
  Model deep = FredlundKrahn();
  deep.crack = TensionCrack{4, 0.0, 15.0, 0};
  EXPECT_EQ(SliceSurface(BuildModel(deep), Circle{{7, 17}, 3}, 20, sliced),
            SlicingStatus::EmptyMass);
}

// With cu = c0 + g (datum - z) on a circle without friction, the resisting moment is
// R^2 [(c0 + g (datum - zc)) theta + g R (sin psi2 - sin psi1)], psi from the downward
// vertical; the driving moment is the same whatever the strength, so k goes with it.
TEST(SectionStrength, UndrainedStrengthGrowingWithDepthOnACircle) {
  const double c0 = 20, g = 1.5, datum = 15;
  const Arc arc = ArcBetween(kCircle, 15, 5);
  const double r = 20, zc = 22.5;
  const double growing =
      r * r *
      ((c0 + g * (datum - zc)) * arc.Angle() + g * r * (std::sin(arc.psi2) - std::sin(arc.psi1)));
  const double constant = c0 * r * r * arc.Angle();
  const int count = 1000;
  const double k0 = KOf(Sliced(Undrained(c0), kCircle, count), Method::Ordinary);
  Model gradient = Undrained(c0);
  gradient.soils[0].cGradient = g;
  gradient.soils[0].cDatum = datum;
  // The same growth as a table, and continued level beyond its ends.
  Model table = Undrained(c0);
  table.soils[0].cTable = {{-50, c0 + g * 65}, {datum, c0}, {40, c0}};
  for (const auto& [name, model] : {std::pair<std::string, Model>{"gradient", gradient},
                                    std::pair<std::string, Model>{"table", table}}) {
    const SlicedSurface sliced = Sliced(model, kCircle, count);
    EXPECT_NEAR(KOf(sliced, Method::Ordinary) / k0, growing / constant, 1e-5) << name;
    EXPECT_NEAR(KOf(sliced, Method::Bishop) / k0, growing / constant, 1e-5) << name;
  }
}

// Without a datum, depth is measured from the top of each layer of the soil, the ground for
// the first; above a datum the strength stays at its value there.
TEST(SectionStrength, MeasuresDepthFromTheLayersTopOrTheDatum) {
  Model m;
  m.ground = {{0, 10}, {10, 10}, {30, 0}, {40, 0}};
  m.soils = {{"argilla", 18, 18, Strength::Undrained, 10, 0, 2, std::nullopt, {}},
             {"limo", 19, 19, Strength::Undrained, 30, 0, 4, 5.0, {}}};
  m.layers = {{0, {}}, {1, {{0, 4}, {40, 4}}}};
  const Model built = BuildModel(m);
  const struct {
    double x, z;
    double c;
  } points[] = {
      {5, 7, 10 + 2 * 3},       // three metres below the crest
      {20, 4.5, 10 + 2 * 0.5},  // half a metre below the face
      {5, 3, 30 + 4 * 2},       // two metres below the datum at z = 5
      {35, -1, 30 + 4 * 6},
  };
  for (const auto& p : points) {
    const double top =
        p.z >= 4 ? HeightAt(built.ground, p.x) : std::min(4.0, HeightAt(built.ground, p.x));
    const Soil& soil = built.soils[p.z >= 4 ? 0 : 1];
    EXPECT_NEAR(CohesionAt(soil, p.z, top), p.c, 1e-12) << p.x << ", " << p.z;
  }
  EXPECT_EQ(CohesionAt(built.soils[1], 6, 4), 30);  // above the datum: its value there
  // A slice's base takes the strength at its middle.
  SlicedSurface sliced;
  ASSERT_EQ(SliceSurface(built, PolylineSurface{{{2, 11}, {6, 2}, {32, 2}, {36, 1}}}, 40, sliced),
            SlicingStatus::Sliced);
  for (const Slice& s : sliced.slices)
    if (s.zBase < 4)
      EXPECT_NEAR(s.c, 30 + 4 * (5 - s.zBase), 1e-9);
    else
      EXPECT_NEAR(s.c, 10 + 2 * (s.zTop - s.zBase), 1e-6);
  // The faces integrate the growing strength over their height.
  for (const Slice& s : sliced.slices)
    if (s.faceHeight > 0 && s.xLeft > 7 && s.xRight < 9) {
      // From z = 2 to 10: the clay's 10 + 2 (10 - z) over 4 to 10 and the silt's
      // 30 + 4 (5 - z) over 2 to 4.
      EXPECT_NEAR(s.faceHeight, 8, 1e-9);
      EXPECT_NEAR(s.faceCohesion, (60 + 2 * 18) + (60 + 4 * 4), 1e-9);
    }
}

// The published slope under water standing 10 m above its crest, against the same slope dry
// with buoyant weights gamma_sat - gamma_w. Bishop's equations are the same: each N' is the
// buoyant one at the same k, and the water's moment about the centre is the buoyancy's, so
// what differs is only the slices' rule for the weights' moments against the water's exact
// thrust, which vanishes as the slices narrow. The full-equilibrium methods' interslice forces
// are total forces, so the water's thrust on the faces changes their inclination and k: by
// half a per cent on the circle, two on the polyline, whose steep upper end carries the most
// water on its faces. Janbu's horizontal balance has no interslice forces and no such
// difference. The Ordinary method's N' = W cos(alpha) - u l, with total weights,
// does not give the buoyant k.
TEST(SectionPondedWater, SubmergedSlopeActsWithItsBuoyantWeight) {
  const double gammaSat = 20, gammaW = 9.81;
  const struct {
    std::string name;
    Surface surface;
    double rigorous;  // the tolerance of the full-equilibrium methods, relative
  } surfaces[] = {
      {"circle", kCircle, 0.005},
      {"polyline", PolylineSurface{{{10, 16}, {20, 6}, {33, 4.5}, {38, 5}}}, 0.02},
  };
  for (const auto& [name, surface, rigorous] : surfaces) {
    Model submerged = FredlundKrahn();
    submerged.soils[0].gamma = 18;
    submerged.soils[0].gammaSat = gammaSat;
    submerged.water.kind = WaterKind::Line;
    submerged.water.line = {{0, 25}, {42.5, 25}};
    Model buoyant = FredlundKrahn();
    buoyant.soils[0].gamma = buoyant.soils[0].gammaSat = gammaSat - gammaW;
    double previous = HUGE_VAL;
    for (const int count : {100, 400, 1600}) {
      const SlicedSurface wet = Sliced(submerged, surface, count);
      const SlicedSurface dry = Sliced(buoyant, surface, count);
      const MethodResult wetBishop = Solve(Method::Bishop, wet);
      const MethodResult dryBishop = Solve(Method::Bishop, dry);
      ASSERT_TRUE(wetBishop.k && dryBishop.k) << name;
      const double difference = std::fabs(*wetBishop.k / *dryBishop.k - 1);
      EXPECT_LT(difference, 2e-4 * std::pow(100.0 / count, 2)) << name << ", " << count;
      EXPECT_LT(difference, previous / 8) << name << ", " << count;
      previous = difference;
      // At one k, the same N' slice by slice.
      std::vector<SliceForces> normals = wetBishop.forces;
      for (std::size_t i = 0; i < wet.slices.size(); i += 37) {
        const Slice& w = wet.slices[i];
        const double m = w.cosAlpha + w.sinAlpha * w.tanPhi / *wetBishop.k;
        const double buoyantN =
            (dry.slices[i].W - w.c * w.baseLength * w.sinAlpha / *wetBishop.k) / m;
        EXPECT_NEAR(wetBishop.forces[i].NPrime, buoyantN, 1e-9 * (1 + std::fabs(buoyantN)))
            << name << " slice " << i;
      }
      if (count != 400) continue;
      for (const Method method : {Method::Spencer, Method::MorgensternPrice}) {
        const double k = KOf(wet, method), expected = KOf(dry, method);
        EXPECT_NEAR(k, expected, rigorous * expected) << name << ", " << MethodKey(method);
      }
      const double janbu = KOf(dry, Method::Janbu);
      EXPECT_NEAR(KOf(wet, Method::Janbu), janbu, 1e-4 * janbu) << name;
      EXPECT_GT(std::fabs(KOf(wet, Method::Ordinary) / KOf(dry, Method::Ordinary) - 1), 0.02)
          << name;
    }
  }
}

// Water standing against the toe: a lake at z = 8 over the toe at z = 5. Its pressure on the
// face and the toe holds the slope up, so k rises above that of the same water line cut at
// the ground; mirrored, the same k.
TEST(SectionPondedWater, WaterAgainstTheToeHoldsTheSlope) {
  Model lake = FredlundKrahn();
  lake.water.kind = WaterKind::Line;
  lake.water.line = {{0, 8}, {42.5, 8}};
  Model cut = lake;
  cut.water.line = {{0, 8}, {29, 8}, {35, 5}, {42.5, 5}};
  for (const MethodEntry& entry : kMethods) {
    const Method method = entry.method;
    const double kLake = K(lake, kCircle, 200, method);
    EXPECT_GT(kLake, K(cut, kCircle, 200, method)) << MethodKey(method);
    Model mirrored = Mirrored(lake);
    mirrored.water.line = {{-42.5, 8}, {0, 8}};
    EXPECT_NEAR(K(mirrored, Circle{{-30, 22.5}, 20}, 200, method), kLake, 1e-9 * kLake)
        << MethodKey(method);
  }
}

// Every new action at once, on a circle and a polyline: a crack with water, a lake at the toe,
// line and horizontal loads and cohesion growing with depth. Moving the section, mirroring it
// or typing it in N leaves every method's k as it is, and the rigorous roots balance every
// force and moment.
Model Everything(double dx, double dz, bool mirror, double forceUnit) {
  Model m;
  m.units = forceUnit == 1 ? UnitSystem::KiloNewton : UnitSystem::Newton;
  m.gammaW = DefaultGammaW(m.units);
  const double f = forceUnit;
  m.ground = {{0, 15}, {15, 15}, {35, 5}, {42.5, 5}};
  m.soils = {{"limo", 18 * f, 20 * f, Strength::Drained, 8 * f, 26, 0.8 * f, std::nullopt, {}},
             {"argilla",
              19 * f,
              19 * f,
              Strength::Undrained,
              0,
              0,
              0,
              std::nullopt,
              {{0, 60 * f}, {10, 30 * f}}}};
  m.layers = {{0, {}}, {1, {{0, 10}, {42.5, 4}}}};
  m.water.kind = WaterKind::Line;
  m.water.line = {{0, 11}, {30, 7}, {42.5, 7}};
  m.loads = {{2, 10, 20 * f, 10 * f, LoadKind::Q, false, 3 * f}};
  m.lineLoads = {{12, 15 * f, 40 * f, LoadKind::Q, false},
                 {24, -10 * f, 20 * f, LoadKind::G2, false}};
  m.crack = TensionCrack{2.5, 0.0, 15.0, 0.6};
  m.seismic = {0.1, 0.03, true};
  const auto move = [&](Point& p) {
    p.x = (mirror ? -p.x : p.x) + dx;
    p.z += dz;
  };
  const auto moveLine = [&](Polyline& line) {
    for (Point& p : line) move(p);
    if (mirror) std::reverse(line.begin(), line.end());
  };
  moveLine(m.ground);
  for (Layer& layer : m.layers) moveLine(layer.top);
  moveLine(m.water.line);
  for (LevelStrength& row : m.soils[1].cTable) row.z += dz;
  for (Load& load : m.loads) {
    Point a{load.x1, 0}, b{load.x2, 0};
    move(a);
    move(b);
    if (mirror)
      load = {b.x, a.x, load.q2, load.q1, load.kind, false, -load.qh};
    else
      load.x1 = a.x, load.x2 = b.x;
  }
  for (LineLoad& load : m.lineLoads) {
    Point p{load.x, 0};
    move(p);
    load.x = p.x;
    if (mirror) load.H = -load.H;
  }
  const double x1 = mirror ? -15 + dx : dx, x2 = mirror ? dx : 15 + dx;
  m.crack->x1 = x1;
  m.crack->x2 = x2;
  return m;
}

TEST(SectionRealGround, EveryActionKeepsTheInvariancesAndTheBalance) {
  const auto surfaces = [](double dx, double dz, bool mirror) {
    const auto p = [&](double x, double z) { return Point{(mirror ? -x : x) + dx, z + dz}; };
    Polyline line = {p(8, 16), p(17, 8), p(30, 4.2), p(38, 6)};
    if (mirror) std::reverse(line.begin(), line.end());
    return std::vector<Surface>{Circle{p(30, 22.5), 20}, PolylineSurface{line}};
  };
  const int count = 120;
  for (std::size_t which = 0; which < 2; ++which) {
    const Surface base = surfaces(0, 0, false)[which];
    const SlicedSurface sliced = Sliced(Everything(0, 0, false, 1), base, count);
    ASSERT_TRUE(sliced.cracked);
    for (const MethodEntry& entry : kMethods) {
      const Method method = entry.method;
      if (which == 1 && MethodBalances(method) == Balances::Moments) continue;
      const MethodResult result = Solve(method, sliced);
      ASSERT_TRUE(result.k) << MethodKey(method) << " " << EndingText(result.ending);
      const double k = *result.k;
      const struct {
        std::string name;
        double dx, dz;
        bool mirror;
        double force;
      } moves[] = {{"moved", 130, -47, false, 1},
                   {"mirrored", 0, 0, true, 1},
                   {"in N", 0, 0, false, 1000},
                   {"mirrored and moved in N", -20, 300, true, 1000}};
      for (const auto& move : moves) {
        const SlicedSurface other = Sliced(Everything(move.dx, move.dz, move.mirror, move.force),
                                           surfaces(move.dx, move.dz, move.mirror)[which], count);
        EXPECT_NEAR(KOf(other, method), k, 1e-7 * k)
            << MethodKey(method) << ", " << move.name << ", surface " << which;
      }
      if (MethodBalances(method) != Balances::Both) continue;
      const Balance left = Unbalanced(sliced, result);
      EXPECT_NEAR(left.vertical, 0, 1e-6) << MethodKey(method);
      EXPECT_NEAR(left.horizontal, 0, 1e-6) << MethodKey(method);
      EXPECT_NEAR(left.moment, 0, 1e-6) << MethodKey(method);
    }
  }
}

// The interslice functions: each shape's values where they are defined, the clipped sine
// with ends at 0 the half-sine, the trapezoid filling the mass the constant, and each giving
// the published slope a k between Bishop's and Spencer's neighbourhood.
TEST(SectionInterSliceFunction, ShapesAndTheirK) {
  InterSliceFunction clipped{FxShape::ClippedSine, {0.5, 0.2}, {0.25, 0.75}};
  InterSliceFunction trapezoid{FxShape::Trapezoid, {0.1, 0.3}, {0.2, 0.6}};
  const struct {
    const InterSliceFunction* fx;
    double t, f;
  } values[] = {
      {&clipped, 0, 0.5},   {&clipped, 1, 0.2},      {&trapezoid, 0, 0.1}, {&trapezoid, 0.1, 0.55},
      {&trapezoid, 0.4, 1}, {&trapezoid, 0.8, 0.65}, {&trapezoid, 1, 0.3},
  };
  for (const auto& v : values)
    EXPECT_NEAR(v.fx->At(v.t), v.f, 1e-12) << FxTitle(*v.fx) << " " << v.t;
  double peak = 0;
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, clipped.At(i / 1000.0));
  EXPECT_NEAR(peak, 1, 1e-6);

  const SlicedSurface sliced = Sliced(FredlundKrahn(), kCircle, 100);
  const double halfSine = KOf(sliced, Method::MorgensternPrice);
  const double constant = KOf(sliced, Method::MorgensternPriceConstant);
  const auto with = [&](const InterSliceFunction& fx) {
    Model m = FredlundKrahn();
    m.fx = fx;
    return Sliced(m, kCircle, 100);
  };
  EXPECT_NEAR(KOf(with({FxShape::ClippedSine, {0, 0}, {0.25, 0.75}}), Method::MorgensternPrice),
              halfSine, 1e-9);
  EXPECT_NEAR(KOf(with({FxShape::Trapezoid, {0.3, 0.3}, {0, 1}}), Method::MorgensternPrice),
              constant, 1e-9);
  for (const InterSliceFunction& fx : {clipped, trapezoid}) {
    EXPECT_NEAR(KOf(with(fx), Method::MorgensternPrice), 2.075, 0.005 * 2.075) << FxTitle(fx);
  }
}

TEST(SectionRealGround, RefusesWhatCannotBeAnalysed) {
  const auto with = [](const std::function<void(Model&)>& change) {
    Model m = FredlundKrahn();
    change(m);
    return m;
  };
  const struct {
    std::string name;
    Model model;
    ModelPart part;
    std::string words;
  } cases[] = {
      {"crack deeper than the ground", with([](Model& m) {
         m.crack = TensionCrack{12, {}, {}, 0};
       }),
       ModelPart::Crack, "piu' profonda"},
      {"crack's water above full", with([](Model& m) {
         m.crack = TensionCrack{2, {}, {}, 1.5};
       }),
       ModelPart::Crack, "acqua"},
      {"crack of no depth", with([](Model& m) {
         m.crack = TensionCrack{0.0, {}, {}, 0};
       }),
       ModelPart::Crack, "positiva"},
      {"crack's default depth without cohesion", with([](Model& m) {
         m.soils[0].c = 0;
         m.crack = TensionCrack{};
       }),
       ModelPart::Crack, "z0"},
      {"crack's range off the ground", with([](Model& m) {
         m.crack = TensionCrack{2, -5.0, 10.0, 0};
       }),
       ModelPart::Crack, "terreno"},
      {"table not increasing", with([](Model& m) {
         m.soils[0].cTable = {{0, 10}, {5, 20}, {5, 30}};
       }),
       ModelPart::Soil, "crescere"},
      {"negative gradient", with([](Model& m) { m.soils[0].cGradient = -1; }), ModelPart::Soil,
       "negativa"},
      {"clipped sine's end at 1", with([](Model& m) {
         m.fx = {FxShape::ClippedSine, {1, 0.5}, {0.25, 0.75}};
       }),
       ModelPart::InterSlice, "fx_ends"},
      {"trapezoid's top reversed", with([](Model& m) {
         m.fx = {FxShape::Trapezoid, {0, 0}, {0.8, 0.3}};
       }),
       ModelPart::InterSlice, "fx_plateau"},
      {"line load off the ground", with([](Model& m) {
         m.lineLoads = {{50, 0, 10, LoadKind::Q, false}};
       }),
       ModelPart::LineLoad, "terreno"},
  };
  for (const auto& c : cases) {
    try {
      BuildModel(c.model);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const ModelError& error) {
      EXPECT_EQ(error.part, c.part) << c.name;
      EXPECT_NE(std::string(error.what()).find(c.words), std::string::npos)
          << c.name << ": " << error.what();
    }
  }
  // Water standing on the slope is now taken.
  Model lake = FredlundKrahn();
  lake.water.kind = WaterKind::Line;
  lake.water.line = {{0, 8}, {42.5, 8}};
  EXPECT_TRUE(BuildModel(lake).ponded);
}

}  // namespace
}  // namespace morv::section
