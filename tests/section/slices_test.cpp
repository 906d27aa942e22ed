// The slices of a small section, checked by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "section/section.h"

namespace morv::section {
namespace {

// A crest at 10 m falling to 0 m between x = 10 and 20; silt over clay at z = 6; the water
// line at 8 m under the crest, falling with the face; a load of 10 rising to 30 kPa on
// [6, 10]. The surface runs level at 3 m under the crest.
Model HandChecked() {
  Model m;
  m.ground = {{0, 10}, {10, 10}, {20, 0}, {30, 0}};
  m.soils = {{"limo", 18, 20, Strength::Drained, 5, 28},
             {"argilla", 19, 21, Strength::Undrained, 40, 0}};
  m.layers = {{0, {}}, {1, {{0, 6}, {30, 6}}}};
  m.water.kind = WaterKind::Line;
  m.water.line = {{0, 8}, {10, 8}, {20, -1}, {30, -1}};
  m.loads = {{6, 10, 10, 30}};
  return BuildModel(m);
}

const PolylineSurface kSurface{{{2, 10}, {6, 3}, {16, 3}, {20, 0}}};

TEST(SectionSlices, EdgesFallOnEveryBreakAndCrossing) {
  SlicedSurface sliced;
  ASSERT_EQ(SliceSurface(HandChecked(), kSurface, 1, sliced), SlicingStatus::Sliced);
  // The surface crosses the water line at 3.1429 and the clay's top at 4.2857, then the water line
  // again at 15.556; the water line crosses the clay's top at 12.222 and the ground crosses it at
  // 14; ground, water and the surface have vertices at 6, 10 and 16.
  const double expected[] = {
      2, 2 + 2.0 * 4 / 7, 2 + 4.0 * 4 / 7, 6, 10, 10 + 2 / 0.9, 14, 10 + 5 / 0.9, 16, 20};
  ASSERT_EQ(sliced.slices.size(), std::size(expected) - 1);
  for (std::size_t i = 0; i + 1 < std::size(expected); ++i) {
    EXPECT_NEAR(sliced.slices[i].xLeft, expected[i], 1e-9) << i;
    EXPECT_NEAR(sliced.slices[i].xRight, expected[i + 1], 1e-9) << i;
  }
  EXPECT_EQ(sliced.direction, 1);
}

// A surface whose end falls 0.3 mm from a ground vertex gets no sliver there: the vertex's
// edge merges with the end, every slice is at least the narrowest width, and the surface
// gives the k and the warnings of the one that ends on the vertex itself.
TEST(SectionSlices, MergesAnEdgeAHairFromAnotherIntoIt) {
  Model m;
  m.ground = {{0, 15}, {15, 15}, {35, 5}, {42.5, 5}};
  m.soils = {{"terreno", 20, 20, Strength::Drained, 25, 20}};
  m.layers = {{0, {}}};
  const Model model = BuildModel(m);
  const PolylineSurface onVertex{{{10, 15}, {20, 8}, {30, 4}, {35, 5}}};
  for (const double hair : {0.0003, -0.0003}) {
    // On the level ground beyond the toe, or on the face.
    const double z = hair > 0 ? 5 : 5 - hair / 2;
    const PolylineSurface nearVertex{{{10, 15}, {20, 8}, {30, 4}, {35 + hair, z}}};
    for (const int count : {10, 50, 400}) {
      SlicedSurface near, on;
      ASSERT_EQ(SliceSurface(model, nearVertex, count, near), SlicingStatus::Sliced);
      ASSERT_EQ(SliceSurface(model, onVertex, count, on), SlicingStatus::Sliced);
      const double narrowest = NarrowestSlice(near.xExit - near.xEntry, count);
      for (const Slice& slice : near.slices) EXPECT_GE(slice.width, narrowest) << count;
      EXPECT_EQ(near.slices.size(), on.slices.size()) << count;
      for (const Method method : {Method::Bishop, Method::Spencer}) {
        const MethodResult a = Solve(method, near), b = Solve(method, on);
        ASSERT_TRUE(a.k && b.k) << count;
        EXPECT_NEAR(*a.k, *b.k, 1e-4 * *b.k) << count;
        ASSERT_EQ(a.warnings.size(), b.warnings.size()) << count;
        for (std::size_t i = 0; i < a.warnings.size(); ++i) {
          EXPECT_EQ(a.warnings[i].kind, b.warnings[i].kind) << count;
          EXPECT_EQ(a.warnings[i].slice, b.warnings[i].slice) << count;
        }
      }
    }
  }
}

TEST(SectionSlices, HandCheckedSliceOverTwoLayersWithWaterAndLoad) {
  SlicedSurface sliced;
  ASSERT_EQ(SliceSurface(HandChecked(), kSurface, 1, sliced), SlicingStatus::Sliced);
  const Slice& s = sliced.slices[3];  // from 6 to 10, base level at 3
  // Silt dry from 10 to 8 (18 x 2) and wet from 8 to 6 (20 x 2), clay wet from 6 to 3
  // (21 x 3): 139 kN/m per metre, over 4 m.
  EXPECT_DOUBLE_EQ(s.W, 139 * 4);
  EXPECT_NEAR(s.zCentroid, (36 * 9 + 40 * 7 + 63 * 4.5) / 139.0, 1e-12);
  EXPECT_DOUBLE_EQ(s.u, 9.81 * (8 - 3));
  EXPECT_EQ(s.soil, 1);
  EXPECT_DOUBLE_EQ(s.c, 40);
  EXPECT_DOUBLE_EQ(s.tanPhi, 0);
  EXPECT_DOUBLE_EQ(s.Alpha(), 0);
  EXPECT_DOUBLE_EQ(s.baseLength, 4);
  // The trapezoid of 10 to 30 kPa over 4 m, acting at its centroid.
  EXPECT_DOUBLE_EQ(s.P, 80);
  EXPECT_NEAR(s.xLoad, 6 + 4 * (10 + 2 * 30) / (3.0 * 40), 1e-12);
  // The first slice's base lies in silt, above the water line.
  EXPECT_EQ(sliced.slices[0].soil, 0);
  EXPECT_DOUBLE_EQ(sliced.slices[0].u, 0);
}

// The slice from 6 to 10 without the water line: silt dry from 10 to 6 (18 x 4) and clay from
// 6 to 3 (19 x 3), 129 kPa of vertical stress at the base, 516 kN/m over its 4 m, under the
// load's 80 kN/m. ru takes the column's stress, not the slice's weight, and the seismic
// forces take the load only where the case says so.
TEST(SectionSlices, RuAndTheSeismicForcesByHand) {
  const struct {
    const char* name;
    double ru, kh, kv;
    bool loadsTakeIt;
    double u, Qh, Qv;
  } cases[] = {
      {"ru 0.3", 0.3, 0, 0, false, 0.3 * 129, 0, 0},
      {"kh and kv on the soil only", 0, 0.1, 0.05, false, 0, 0.1 * 516, 0.05 * 516},
      {"kh and kv on the soil and the load", 0, 0.1, 0.05, true, 0, 0.1 * (516 + 80),
       0.05 * (516 + 80)},
  };
  for (const auto& c : cases) {
    Model m = HandChecked();
    m.water = {};
    if (c.ru > 0) {
      m.water.kind = WaterKind::Ru;
      m.water.ru = c.ru;
    }
    m.seismic = {c.kh, c.kv, c.loadsTakeIt};
    m = BuildModel(m);
    SlicedSurface sliced;
    ASSERT_EQ(SliceSurface(m, kSurface, 1, sliced), SlicingStatus::Sliced) << c.name;
    const Slice* slice = nullptr;
    for (const Slice& s : sliced.slices)
      if (std::abs(s.xLeft - 6) < 1e-9 && std::abs(s.xRight - 10) < 1e-9) slice = &s;
    ASSERT_NE(slice, nullptr) << c.name;
    EXPECT_DOUBLE_EQ(slice->W, 516) << c.name;
    EXPECT_DOUBLE_EQ(slice->P, 80) << c.name;
    EXPECT_NEAR(slice->u, c.u, 1e-9) << c.name;
    EXPECT_NEAR(slice->Qh, c.Qh, 1e-9) << c.name;
    EXPECT_NEAR(slice->Qv, c.Qv, 1e-9) << c.name;
  }
}

TEST(SectionSlices, RefusesSurfacesThatCannotSlide) {
  Model m = HandChecked();
  Model based = m;
  based.base = 2.5;
  based = BuildModel(based);
  const struct {
    std::string name;
    const Model& model;
    Surface surface;
    SlicingStatus status;
  } cases[] = {
      {"a circle high in the air", m, Circle{{15, 40}, 5}, SlicingStatus::NotTwoMeetings},
      {"a circle beyond the ground's end", m, Circle{{30, 10}, 12}, SlicingStatus::OutsideGround},
      {"a polyline in the air", m, PolylineSurface{{{0, 20}, {30, 20}}}, SlicingStatus::EmptyMass},
      {"a polyline ending in the soil", m, PolylineSurface{{{2, 10}, {12, 4}}},
       SlicingStatus::NotTwoMeetings},
      {"below the base", based, kSurface, SlicingStatus::BelowBase},
      {"a radius of 0", m, Circle{{15, 15}, 0}, SlicingStatus::InvalidSurface},
  };
  for (const auto& c : cases) {
    SlicedSurface sliced;
    EXPECT_EQ(SliceSurface(c.model, c.surface, 20, sliced), c.status) << c.name;
  }
}

// The ends of the model's ranges are taken and what lies just beyond them refused, as the
// case file's reader promises: phi' up to 60 degrees, ru from 0 to just under 1, kh and kv
// just under 1 in size.
TEST(SectionModel, TakesTheEndsOfItsRangesAndRefusesWhatLiesBeyond) {
  const auto with = [](auto change) {
    Model m = HandChecked();
    change(m);
    return m;
  };
  const auto ru = [](double value) {
    return [value](Model& m) {
      m.water = {};
      m.water.kind = WaterKind::Ru;
      m.water.ru = value;
    };
  };
  const struct {
    const char* name;
    Model model;
    bool taken;
  } cases[] = {
      {"phi' 60", with([](Model& m) { m.soils[0].phi = 60; }), true},
      {"phi' just over 60", with([](Model& m) { m.soils[0].phi = 60.0001; }), false},
      {"phi' 0, drained", with([](Model& m) { m.soils[0].phi = 0; }), true},
      {"ru 0", with(ru(0)), true},
      {"ru 0.99", with(ru(0.99)), true},
      {"ru 1", with(ru(1)), false},
      {"kh 0.99", with([](Model& m) { m.seismic.kh = 0.99; }), true},
      {"kv -0.99", with([](Model& m) { m.seismic.kv = -0.99; }), true},
      {"kh 1", with([](Model& m) { m.seismic.kh = 1; }), false},
      {"c' 0", with([](Model& m) { m.soils[0].c = 0; }), true},
      {"c' just below 0", with([](Model& m) { m.soils[0].c = -1e-9; }), false},
  };
  for (const auto& c : cases) {
    bool taken = true;
    try {
      BuildModel(c.model);
    } catch (const ModelError&) {
      taken = false;
    }
    EXPECT_EQ(taken, c.taken) << c.name;
  }
}

// Water stands on the ground wherever the line rises above it, at a vertex of the ground
// between two of the line's as well as at a vertex of the line.
TEST(SectionModel, FindsWaterStandingOnTheGroundAtAnyVertex) {
  const struct {
    const char* name;
    Polyline ground, water;
    bool ponded;
  } cases[] = {
      {"above at a vertex of the ground only",
       {{0, 10}, {10, 5}, {20, 10}},
       {{0, 6}, {20, 6}},
       true},
      {"above at a vertex of the line only", {{0, 5}, {20, 5}}, {{0, 4}, {10, 6}, {20, 4}}, true},
      {"touching the ground's vertex", {{0, 10}, {10, 5}, {20, 10}}, {{0, 5}, {20, 5}}, false},
      {"below the ground everywhere", {{0, 10}, {10, 5}, {20, 10}}, {{0, 4}, {20, 4}}, false},
  };
  for (const auto& c : cases) {
    Model m;
    m.ground = c.ground;
    m.soils = {{"limo", 18, 20, Strength::Drained, 5, 28}};
    m.layers = {{0, {}}};
    m.water.kind = WaterKind::Line;
    m.water.line = c.water;
    EXPECT_EQ(BuildModel(m).ponded, c.ponded) << c.name;
  }
}

}  // namespace
}  // namespace morv::section
