// Anchors, nails, geosynthetics and piles: each one's force on a circle by hand, where a
// circle without friction gives k from the moments alone and one with friction changes the
// base's normal force; an active force equal to a passive one over k giving the same k in
// every method; and the invariances of the rest of the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "section/section.h"
#include "section/section_cases.h"

namespace morv::section {
namespace {

// The published slope's circle (centre (30, 22.5), radius 20) meets the crest at z = 15, and
// a horizontal line at z = 10 at x = 30 - sqrt(20^2 - 12.5^2). The face runs from (15, 15) to
// (35, 5), so a head at x = 25 on it stands at z = 10 and points into the slope towards -x.
const double kCrossing = 30 - std::sqrt(400 - 12.5 * 12.5);
const double kInside = 25 - kCrossing;  // the length of a horizontal nail inside the mass

double Resisting(double cu) {
  const double r = 20;
  const double psi1 = std::asin(-std::sqrt(r * r - 7.5 * 7.5) / r);
  const double psi2 = std::asin(std::sqrt(r * r - 17.5 * 17.5) / r);
  return cu * r * r * (psi2 - psi1);
}

Support Nail(double length, double tensile, double pullout, double spacing = 2) {
  Support s;
  s.kind = SupportKind::Nail;
  s.head = {25, 10};
  s.angle = 0;
  s.length = length;
  s.tensile = tensile;
  s.pullout = pullout;
  s.spacing = spacing;
  return s;
}

Support Anchor(double freeLength, double bondLength, double force) {
  Support s;
  s.kind = SupportKind::Anchor;
  s.application = SupportApplication::Active;
  s.head = {25, 10};
  s.freeLength = freeLength;
  s.bondLength = bondLength;
  s.force = force;
  s.spacing = 2;
  return s;
}

// On a circle without friction k = R C / D. A force F per metre against the sliding, at
// level z_s with arm 12.5 m below the centre for the horizontal ones, or along the base at
// the radius for a pile, resists with the moment F times its arm: an active force lowers D by
// it, a passive one raises R C by it.
TEST(SectionSupports, EachKindsForceByHandOnACircleWithoutFriction) {
  const double cu = 40, resisting = Resisting(cu);
  const int count = 1000;
  const double k0 = KOf(Sliced(Undrained(cu), kCircle, count), Method::Ordinary);
  const double driving = resisting / k0;
  Support nailHead = Nail(40, 200, 10);
  nailHead.headCapacity = 50;
  Support passiveAnchor = Anchor(12, 6, 200);
  passiveAnchor.application = SupportApplication::Passive;
  Support pile;
  pile.kind = SupportKind::Pile;
  pile.head = {20, 12.5};
  pile.angle = 90;
  pile.length = 20;
  pile.shear = 50;
  Support sheet;
  sheet.kind = SupportKind::Geosynthetic;
  sheet.head = {2, 10};
  sheet.end = {24, 10};
  sheet.tensile = 1000;
  sheet.interfacePhi = 20;
  // The sheet's side in the mass is the shorter, under a mean cover of 2.903 m of soil at
  // 20 kN/m3: 2 L sigma'_v tan(20) on both faces.
  const double sheetInside = 24 - kCrossing;
  const double sheetCover = 15 - 0.5 * ((kCrossing + 24) / 2 - 15) - 10;
  const double sheetPullout = 2 * sheetInside * 20 * sheetCover * std::tan(20 * M_PI / 180);
  const struct {
    std::string name;
    Support support;
    SupportLimit limit;
    double force;  // per metre of section
    double arm;
  } cases[] = {
      {"nail held by its length beyond", Nail(15, 100, 10), SupportLimit::PulloutBeyond,
       10 * (15 - kInside) / 2, 12.5},
      {"nail held by its bar", Nail(40, 60, 10), SupportLimit::Tensile, 30, 12.5},
      {"nail held by its length inside", Nail(40, 200, 10), SupportLimit::PulloutInside,
       10 * kInside / 2, 12.5},
      {"nail with a head plate", nailHead, SupportLimit::PulloutInside, (10 * kInside + 50) / 2,
       12.5},
      {"nail wholly inside the mass", Nail(8, 200, 10), SupportLimit::NotCrossed, 0, 12.5},
      {"anchor whose bond lies beyond", Anchor(12, 6, 200), SupportLimit::Force, 100, 12.5},
      {"anchor cut through its bond", Anchor(8, 10, 200), SupportLimit::BondNotBeyond, 0, 12.5},
      {"passive anchor", passiveAnchor, SupportLimit::Force, 100, 12.5},
      {"pile along the base", pile, SupportLimit::Shear, 50, 20},
      {"geosynthetic held on its short side", sheet, SupportLimit::PulloutInside, sheetPullout,
       12.5},
  };
  for (const auto& c : cases) {
    Model m = Undrained(cu);
    m.supports = {c.support};
    const SlicedSurface sliced = Sliced(m, kCircle, count);
    ASSERT_EQ(sliced.supports.size(), 1u) << c.name;
    EXPECT_EQ(sliced.supports[0].limit, c.limit) << c.name;
    EXPECT_NEAR(sliced.supports[0].force, c.force, 1e-9 * (1 + c.force)) << c.name;
    const double moment = c.force * c.arm;
    const double expected = c.support.application == SupportApplication::Active
                                ? resisting / (driving - moment)
                                : (resisting + moment) / driving;
    for (const Method method : {Method::Ordinary, Method::Bishop, Method::Spencer})
      EXPECT_NEAR(KOf(sliced, method), expected, 2e-4 * expected)
          << c.name << " " << MethodKey(method);
  }
}

// With friction, the force's part normal to the base adds tan(phi') times itself to the
// Ordinary method's resistance: against the sum of R (c l + N' tan(phi')) and of W sin(alpha)
// over the unsupported slices, the nail's force normal to the base at the crossing, whose
// outward normal is (crossing - centre) / R.
TEST(SectionSupports, TheForceNormalToTheBaseAddsFrictionInTheOrdinaryMethod) {
  const Model bare = FredlundKrahn();
  const int count = 1000;
  const SlicedSurface plain = Sliced(bare, kCircle, count);
  const double tanPhi = std::tan(20 * M_PI / 180), r = 20;
  double resisting = 0, driving = 0;
  for (const Slice& s : plain.slices) {
    const double N = s.W * s.cosAlpha;
    resisting += r * (s.c * s.baseLength + N * tanPhi);
    driving += r * s.W * s.sinAlpha;
  }
  const double force = 10 * kInside / 2;  // held by its length inside
  const double normal = force * (30 - kCrossing) / r;
  Model m = bare;
  m.supports = {Nail(40, 200, 10)};
  m.supports[0].application = SupportApplication::Active;
  const double expected = (resisting + r * tanPhi * normal) / (driving - 12.5 * force);
  EXPECT_NEAR(KOf(Sliced(m, kCircle, count), Method::Ordinary), expected, 2e-4 * expected);
  // A sign flipped on the normal part would move k by this much.
  EXPECT_GT(std::fabs(r * tanPhi * normal / resisting), 5e-3);
}

// A passive support divides its force by k; so an active one whose force is the passive
// one's over that k balances the same mass at the same k, in every method (Janbu's corrected
// k over its f0, the k his equilibrium holds at), on a circle and on
// a polyline, with friction and with the force along the nail or along the base.
TEST(SectionSupports, PassiveForceIsTheActiveForceOverK) {
  const Polyline line{{8, 16}, {16, 8}, {26, 4.5}, {36, 5.5}, {40, 7}};
  const Surface surfaces[] = {kCircle, PolylineSurface{line}};
  for (const SupportDirection direction : {SupportDirection::Axis, SupportDirection::Base})
    for (const Surface& surface : surfaces)
      for (const MethodEntry& entry : kMethods) {
        const std::string name = std::string(entry.key) +
                                 (direction == SupportDirection::Base ? " base" : " axis") +
                                 (std::holds_alternative<Circle>(surface) ? " circle" : " line");
        Model passive = FredlundKrahn();
        Support nail = Nail(12, 80, 25);
        nail.angle = 15;
        nail.direction = direction;
        passive.supports = {nail};
        const SlicedSurface sliced = Sliced(passive, surface, 60);
        if (entry.balances == Balances::Moments &&
            sliced.momentCentreKind == MomentCentreKind::None)
          continue;
        const MethodResult result = Solve(entry.method, sliced);
        ASSERT_TRUE(result.k) << name;
        const double k = *result.k;
        ASSERT_GT(sliced.supports[0].force, 0) << name;
        // Janbu's correction multiplies the k his equilibrium was solved at.
        const double solvedAt = result.f0 ? k / *result.f0 : k;
        Model active = passive;
        active.supports[0].application = SupportApplication::Active;
        active.supports[0].tensile /= solvedAt;
        active.supports[0].pullout /= solvedAt;
        const double kActive = KOf(Sliced(active, surface, 60), entry.method);
        EXPECT_NEAR(kActive, k, 1e-5 * k) << name;
        // And the support does something.
        EXPECT_GT(k, K(FredlundKrahn(), surface, 60, entry.method) * 1.01) << name;
      }
}

// Mirrored, and with its forces in N, a supported slope keeps its k.
TEST(SectionSupports, KeepTheInvariances) {
  Model m = FredlundKrahn();
  Support nail = Nail(12, 80, 25);
  nail.angle = 10;
  Support anchor = Anchor(10, 8, 150);
  anchor.head = {30, 7.5};
  anchor.angle = 20;
  m.supports = {nail, anchor};
  Model mirrored = Mirrored(m);
  for (Support& s : mirrored.supports) s.head.x = -s.head.x;
  Model newtons = FredlundKrahn(1, 1000);
  newtons.supports = m.supports;
  for (Support& s : newtons.supports) {
    s.tensile *= 1000;
    s.pullout *= 1000;
    s.force *= 1000;
  }
  for (const Method method : {Method::Ordinary, Method::Bishop, Method::Spencer}) {
    const double k = K(m, kCircle, 80, method);
    EXPECT_NEAR(K(mirrored, Circle{{-30, 22.5}, 20}, 80, method), k, 1e-9 * k) << MethodKey(method);
    EXPECT_NEAR(K(newtons, kCircle, 80, method), k, 1e-9 * k) << MethodKey(method);
  }
}

TEST(SectionSupports, RefusesWhatCannotBeAnalysed) {
  const struct {
    std::string name;
    void (*change)(Support&);
  } cases[] = {
      {"head off the ground", [](Support& s) { s.head.z = 11; }},
      {"head on level ground",
       [](Support& s) {
         s.head = {5, 15};
       }},
      {"angle beyond the vertical", [](Support& s) { s.angle = 95; }},
      {"no spacing", [](Support& s) { s.spacing = 0; }},
      {"no length", [](Support& s) { s.length = 0; }},
      {"negative pullout", [](Support& s) { s.pullout = -1; }},
      {"no strength", [](Support& s) { s.tensile = 0; }},
      {"infinite head", [](Support& s) { s.headCapacity = INFINITY; }},
  };
  for (const auto& c : cases) {
    Model m = FredlundKrahn();
    Support nail = Nail(12, 80, 25);
    c.change(nail);
    m.supports = {nail};
    try {
      BuildModel(m);
      ADD_FAILURE() << c.name << " accepted";
    } catch (const ModelError& error) {
      EXPECT_EQ(error.part, ModelPart::Support) << c.name;
      EXPECT_EQ(error.index, 0) << c.name;
    }
  }
}

}  // namespace
}  // namespace morv::section
