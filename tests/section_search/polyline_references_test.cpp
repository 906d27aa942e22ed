// The non-circular search against published critical surfaces and against the circle search,
// and its invariance: to the units, to where the section lies and to which way it faces, and
// to the number of slices.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/parallel.h"
#include "analysis/section_search.h"

namespace morv {
namespace {

using namespace section;

// Yamagami and Ueta (1988): one soil of gamma 17.64 kN/m3, c' 9.8 kPa, phi' 10 degrees, dry,
// in a slope whose ground falls towards -x.
constexpr const char* kYamagamiUeta = R"(units = "kN"
ground = [[0, 5], [5, 5], [15, 10], [25, 10]]
base = 0
[analysis]
slices = 50
methods = ["ordinary", "bishop", "spencer"]
[[soil]]
name = "terreno"
gamma = 17.64
c = 9.8
phi = 10
[[layer]]
soil = "terreno"
)";

// Fredlund and Krahn's case 1, at a quarter of its size in SI units.
constexpr const char* kFredlundKrahn = R"(units = "kN"
ground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]
[analysis]
slices = 50
methods = ["bishop", "spencer"]
[[soil]]
name = "terreno"
gamma = 20
c = 25
phi = 20
[[layer]]
soil = "terreno"
)";

// A slope of two soils with a water line through both.
constexpr const char* kLayeredWithWater = R"(units = "kN"
ground = [[0, 20], [20, 20], [40, 10], [60, 10]]
base = 0
water = [[0, 15], [20, 14], [40, 9], [60, 9]]
[analysis]
slices = 50
methods = ["bishop", "spencer"]
[[soil]]
name = "limo"
gamma = 19
gamma_sat = 20
c = 10
phi = 28
[[soil]]
name = "argilla"
gamma = 18
gamma_sat = 19
c = 5
phi = 22
[[layer]]
soil = "limo"
[[layer]]
soil = "argilla"
top = [[0, 12], [60, 12]]
)";

// Fredlund and Krahn's slope with a surcharge on its crest.
constexpr const char* kLoaded = R"(units = "kN"
ground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]
[analysis]
slices = 50
methods = ["bishop", "spencer"]
[[soil]]
name = "terreno"
gamma = 20
c = 25
phi = 20
[[layer]]
soil = "terreno"
[[load]]
x = [4, 14]
q = [40, 40]
)";

SectionSearchCase Read(const std::string& text, const std::string& search) {
  return ReadSectionSearchText(text + "[search]\n" + search, "caso.toml");
}

SectionSearchOutcome Search(const SectionSearchCase& found) {
  return RunSectionSearch(found, DefaultThreadCount(), nullptr);
}

double LeastK(const KindSearch& kind) {
  EXPECT_FALSE(kind.lowest.empty());
  return kind.lowest.empty() ? NAN : kind.lowest.front().k;
}

TEST(PolylineReferences, FindsYamagamiAndUetasCriticalSurfaces) {
  // Critical circle by Bishop 1.344 to 1.348, by the Ordinary method 1.278 to 1.282; the
  // critical non-circular surface by Spencer 1.325 to 1.339, by several authors.
  const double bishop =
      LeastK(Search(Read(kYamagamiUeta, "surfaces = [\"circle\"]\nmethod = \"bishop\"\n")).circles);
  EXPECT_GE(bishop, 1.344 * 0.99);
  EXPECT_LE(bishop, 1.348 * 1.01);
  const double ordinary = LeastK(
      Search(Read(kYamagamiUeta, "surfaces = [\"circle\"]\nmethod = \"ordinary\"\n")).circles);
  EXPECT_GE(ordinary, 1.278 * 0.99);
  EXPECT_LE(ordinary, 1.282 * 1.01);
  const double spencer = LeastK(
      Search(Read(kYamagamiUeta, "surfaces = [\"polyline\"]\nmethod = \"spencer\"\n")).polylines);
  EXPECT_GE(spencer, 1.30);
  EXPECT_LE(spencer, 1.345);
}

// Where the critical surface is a circle the polylines must come as close to it as their
// vertices allow: within 1% with the default 7, within 0.5% with 12, and never above the
// fewer vertices' optimum.
TEST(PolylineReferences, ComesWithinItsVerticesOfTheCriticalCircle) {
  const struct {
    const char* name;
    const char* text;
  } sections[] = {
      {"Fredlund e Krahn 1", kFredlundKrahn},
      {"a strati con falda", kLayeredWithWater},
      {"con carico", kLoaded},
  };
  for (const auto& section : sections) {
    const SectionSearchOutcome seven = Search(Read(section.text, "method = \"spencer\"\n"));
    const double circle = LeastK(seven.circles);
    const double polyline = LeastK(seven.polylines);
    EXPECT_LE(polyline, 1.01 * circle) << section.name;
    const double twelve =
        LeastK(Search(Read(section.text,
                           "surfaces = [\"polyline\"]\nmethod = \"spencer\"\nvertices = 12\n"))
                   .polylines);
    EXPECT_LE(twelve, 1.005 * circle) << section.name;
    EXPECT_LE(twelve, polyline) << section.name;
  }
}

// The model moved, mirrored or given in newtons, and a point of it mapped back.
struct Change {
  const char* name;
  double scale = 1;       // of forces
  double dx = 0, dz = 0;  // translation
  bool mirrored = false;
  Point Forward(Point p) const { return {(mirrored ? -p.x : p.x) + dx, p.z + dz}; }
  Point Back(Point p) const { return {mirrored ? -(p.x - dx) : p.x - dx, p.z - dz}; }
};

Polyline Changed(const Change& change, Polyline line) {
  for (Point& p : line) p = change.Forward(p);
  if (change.mirrored) std::reverse(line.begin(), line.end());
  return line;
}

Model Changed(const Change& change, Model model) {
  model.built = false;
  model.breaks.clear();
  model.tanPhi.clear();
  model.ground = Changed(change, model.ground);
  if (model.base) *model.base += change.dz;
  for (Layer& layer : model.layers) layer.top = Changed(change, layer.top);
  model.water.line = Changed(change, model.water.line);
  if (change.scale != 1) model.units = UnitSystem::Newton;
  model.gammaW *= change.scale;
  for (Soil& soil : model.soils) {
    soil.gamma *= change.scale;
    soil.gammaSat *= change.scale;
    soil.c *= change.scale;
  }
  for (Load& load : model.loads) {
    const double x1 = change.Forward({load.x1, 0}).x, x2 = change.Forward({load.x2, 0}).x;
    load.x1 = std::min(x1, x2);
    load.x2 = std::max(x1, x2);
    load.q1 *= change.scale;
    load.q2 *= change.scale;
    if (change.mirrored) std::swap(load.q1, load.q2);
  }
  return BuildModel(model);
}

// The surface found in the changed section, mapped back, is the surface found in the section
// itself: the two searches' k agree within the search's tolerance, and the method gives the
// mapped surface in the section itself the k the changed search gave it.
TEST(PolylineReferences, FindsTheSameSurfaceInNewtonsMovedAndMirrored) {
  const SectionSearchCase original =
      Read(kLayeredWithWater, "surfaces = [\"polyline\"]\nmethod = \"spencer\"\n");
  const double k = LeastK(Search(original).polylines);
  const Change changes[] = {
      {"in N", 1000},
      {"moved by (1000, 500)", 1, 1000, 500},
      {"mirrored", 1, 0, 0, true},
      {"mirrored, moved and in N", 1000, 1000, 500, true},
  };
  for (const Change& change : changes) {
    SectionSearchCase changed = original;
    changed.section.model = Changed(change, original.section.model);
    const SectionSearchOutcome outcome = Search(changed);
    ASSERT_FALSE(outcome.polylines.lowest.empty()) << change.name;
    const double kChanged = outcome.polylines.lowest.front().k;
    EXPECT_NEAR(kChanged, k, 2e-4 * k) << change.name;
    PolylineSurface back = std::get<PolylineSurface>(outcome.polylines.lowest.front().surface);
    for (Point& p : back.points) p = change.Back(p);
    if (change.mirrored) std::reverse(back.points.begin(), back.points.end());
    SlicedSurface sliced;
    ASSERT_EQ(SliceSurface(original.section.model, back, 50, sliced), SlicingStatus::Sliced)
        << change.name;
    const MethodResult result = Solve(Method::Spencer, sliced);
    ASSERT_TRUE(result.k) << change.name;
    EXPECT_NEAR(*result.k, kChanged, 1e-9 * kChanged) << change.name;
  }
}

// The critical k settles as the slices grow: at 50, 100, 200 and 400 slices within 1% of
// each other, with the same verdict.
struct NamedSection {
  const char* name;
  const char* text;
};

class PolylineSlices : public testing::TestWithParam<NamedSection> {};

TEST_P(PolylineSlices, SettlesAsTheSlicesGrow) {
  double least = INFINITY, most = 0;
  int sufficient = 0;
  for (const int slices : {50, 100, 200, 400}) {
    SectionSearchCase found =
        Read(GetParam().text, "surfaces = [\"polyline\"]\nmethod = \"spencer\"\n");
    found.section.slices = slices;
    const double k = LeastK(Search(found).polylines);
    least = std::min(least, k);
    most = std::max(most, k);
    sufficient += k >= found.section.required;
  }
  EXPECT_LE(most, 1.01 * least);
  EXPECT_TRUE(sufficient == 0 || sufficient == 4);
}

INSTANTIATE_TEST_SUITE_P(Sections, PolylineSlices,
                         testing::Values(NamedSection{"YamagamiUeta", kYamagamiUeta},
                                         NamedSection{"LayeredWithWater", kLayeredWithWater},
                                         NamedSection{"Loaded", kLoaded}),
                         [](const testing::TestParamInfo<NamedSection>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace morv
