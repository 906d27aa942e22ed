/*
 * Follows a polyline from a few plain numbers to a critical surface. PolylineShape turns a vector
 * of numbers into a surface or into nothing, the ranking gives that surface a k or a refusal, and
 * FindCriticalPolyline looks for the numbers of least k. The shape and the rules of refusal are
 * tested by themselves; the tests that run the optimiser are skipped where HasPolylineSearch() is
 * false. The optimiser is then compared with a brute force, with itself on other threads and with
 * the best circle.
 */
#include "section/critical/polyline_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "critical/published_cases.h"
#include "section/critical/circle_search.h"
#include "section/critical/ranking.h"

namespace morv::section {
namespace {

// The slope of every vertex never decreases: the surface is concave upward.
bool ConcaveUpward(const Polyline& points) {
  // Two segments are needed to compare slopes, so fewer than three points pass as they are.
  for (std::size_t i = 2; i < points.size(); ++i) {
    // The points must advance in x, since a vertical segment would divide by zero.
    const double before = (points[i - 1].z - points[i - 2].z) / (points[i - 1].x - points[i - 2].x);
    const double after = (points[i].z - points[i - 1].z) / (points[i].x - points[i - 1].x);
    // The margin lets collinear vertices through when rounding makes the second slope a hair
    // smaller. Slopes of -0.5 then -0.3 pass; -0.3 then -0.5 fail.
    if (after < before - 1e-12) return false;
  }
  return true;
}

TEST(PolylineShape, MakesEverySetOfNumbersConcaveUpwardAndAboveTheLowestLevel) {
  const Model model = test::WeakLayer();
  const SearchLimits limits = ChooseLimits(model, Range{0, 25}, Range{35, 60}, 2.0);
  const PolylineShape shape(model, limits, 7);
  int surfaces = 0;
  for (std::uint64_t draw = 0; draw < 2000; ++draw) {
    std::vector<double> numbers(shape.Dimensions());
    // Each draw takes its own run of indices, so no index serves two draws: with n numbers, draw 2
    // uses 2n to 3n - 1. The fixed seed 5 repeats the same sets on each run.
    for (std::size_t i = 0; i < numbers.size(); ++i)
      numbers[i] = DrawnNumber(5, draw * numbers.size() + i);
    const std::optional<PolylineSurface> surface = shape.At(numbers);
    // Some numbers may give no surface. They are passed over here, and the count after the loop
    // keeps them to fewer than 100 in 2000, so that the checks cannot pass for want of surfaces.
    if (!surface) continue;
    ++surfaces;
    const Polyline& points = surface->points;
    ASSERT_TRUE(ConcaveUpward(points)) << draw;
    EXPECT_TRUE(limits.entry.Contains(points.front().x)) << draw;
    EXPECT_TRUE(limits.exit.Contains(points.back().x)) << draw;
    for (const Point& vertex : points) EXPECT_GE(vertex.z, 2.0 - 1e-9) << draw;
  }
  EXPECT_GT(surfaces, 1900);
}

// The vertices include both ends, so 3 leaves one free vertex between entry and exit. Method,
// slicing and number of starts are fixed here, so two calls differ only by what they are passed.
PolylineSearchResult Search(const Model& model, const SearchLimits& limits, int vertices,
                            unsigned threads, std::uint64_t seed) {
  PolylineSearchSettings settings;
  settings.threads = threads;
  settings.vertices = vertices;
  settings.seed = seed;
  settings.starts = 4;
  return FindCriticalPolyline(model, limits, EngineRanking(model, Method::Spencer, 30, limits),
                              settings);
}

// With one interior vertex the whole space of surfaces is three numbers, small enough to try
// at 15 values each; the optimiser must reach what that brute force finds.
// A polyline whose rigorous root asks an interslice face for more shear than its soil carries
// is not a candidate of the search, whatever its k; tension on a face alone does not set it
// aside, nor a face's shear on a circle, whose search is by its own rules.
TEST(PolylineSearch, SetsAsideSurfacesWhoseFacesCannotCarryTheShear) {
  Model m;
  m.ground = {{0, 15}, {15, 15}, {35, 5}, {42.5, 5}};
  m.soils = {{"sabbia", 19, 20, Strength::Drained, 1, 35}};
  m.layers = {{0, {}}};
  const Model model = BuildModel(m);
  const SearchLimits limits = ChooseLimits(model, std::nullopt, std::nullopt, std::nullopt);
  // The same polyline stands in four rows and the same circle in two, so the added warning alone
  // decides between admitted and refused.
  const struct {
    std::string name;
    Surface surface;
    std::optional<WarningKind> added;
    bool admissible;
    Refusal refusal;
  } cases[] = {
      {"clean polyline", PolylineSurface{{{10, 16}, {20, 9}, {33, 5.5}, {38, 6}}}, {}, true,
       Refusal::None},
      {"polyline, face shear", PolylineSurface{{{10, 16}, {20, 9}, {33, 5.5}, {38, 6}}},
       WarningKind::FaceShear, false, Refusal::FaceShear},
      {"polyline, negative normal", PolylineSurface{{{10, 16}, {20, 9}, {33, 5.5}, {38, 6}}},
       WarningKind::NegativeNormal, false, Refusal::NegativeNormal},
      {"polyline, tension", PolylineSurface{{{10, 16}, {20, 9}, {33, 5.5}, {38, 6}}},
       WarningKind::Tension, true, Refusal::None},
      {"circle, face shear", Circle{{30, 22.5}, 20}, WarningKind::FaceShear, true, Refusal::None},
      {"circle, low m_alpha", Circle{{30, 22.5}, 20}, WarningKind::LowMAlpha, false,
       Refusal::LowMAlpha},
  };
  for (const auto& c : cases) {
    SlicedSurface sliced;
    ASSERT_EQ(SliceSurface(model, c.surface, 50, sliced), SlicingStatus::Sliced) << c.name;
    MethodResult result = Solve(Method::Spencer, sliced);
    // The solution must be free of warnings of its own, or a refusal could come from the surface
    // and not from the warning added below.
    ASSERT_TRUE(result.warnings.empty()) << c.name;
    // The warning is put in by hand after solving, so k and the slices stay as they were and only
    // the rules of admission are put to the test.
    if (c.added) result.warnings.push_back({3, *c.added, 100, 50});
    EXPECT_EQ(IsAdmissible(c.surface, sliced, result, limits), c.admissible) << c.name;
    EXPECT_EQ(RefusalOf(c.surface, sliced, result, limits), c.refusal) << c.name;
  }
}

TEST(PolylineSearch, ReachesTheBestOfABruteForceOverThreeVertices) {
  if (!HasPolylineSearch()) GTEST_SKIP() << PolylineSearchAbsence();
  const Model model = test::WeakLayer();
  const SearchLimits limits = ChooseLimits(model, Range{5, 25}, Range{38, 55}, 5.0);
  // The method and the 30 are those that Search uses, so the k of the brute force and of the
  // optimiser are comparable.
  const RankFunction rank = EngineRanking(model, Method::Spencer, 30, limits);
  const PolylineShape shape(model, limits, 3);
  double brute = INFINITY;
  // 14 steps give 15 values from 0 to 1 with both ends, 15 * 15 * 15 = 3375 surfaces in the three
  // loops.
  constexpr int kSteps = 14;
  for (int a = 0; a <= kSteps; ++a)
    for (int b = 0; b <= kSteps; ++b)
      for (int d = 0; d <= kSteps; ++d) {
        const std::optional<PolylineSurface> surface =
            shape.At({a / double(kSteps), b / double(kSteps), d / double(kSteps)});
        if (!surface) continue;
        if (const RankOutcome found = rank(*surface); found.Admissible())
          brute = std::min(brute, found.k);
      }
  // An infinite value means that no surface was admissible, and the comparison below would then
  // prove nothing.
  ASSERT_TRUE(std::isfinite(brute));
  const PolylineSearchResult result = Search(model, limits, 3, 4, 1);
  ASSERT_FALSE(result.lowest.empty());
  // The bound is one-sided: the optimiser may stop between the steps of the brute force and find a
  // lower k, but may not end more than 1e-4 above it.
  EXPECT_LE(result.lowest.front().k, brute + 1e-4);
}

TEST(PolylineSearch, GivesTheSameSurfacesForOneSeedWhateverTheThreads) {
  if (!HasPolylineSearch()) GTEST_SKIP() << PolylineSearchAbsence();
  const Model model = test::WeakLayer();
  const SearchLimits limits = ChooseLimits(model, Range{0, 25}, Range{35, 60}, {});
  const PolylineSearchResult one = Search(model, limits, 5, 1, 7);
  const PolylineSearchResult many = Search(model, limits, 5, 5, 7);
  ASSERT_FALSE(one.lowest.empty());
  ASSERT_EQ(one.lowest.size(), many.lowest.size());
  // Values are compared exactly, so neither the sharing of the work nor the order in which threads
  // finish may leave a trace in the result.
  for (std::size_t i = 0; i < one.lowest.size(); ++i) {
    EXPECT_EQ(one.lowest[i].k, many.lowest[i].k) << i;
    // This one must stop the test, since the loop below indexes both surfaces by the size of the
    // first.
    ASSERT_EQ(one.lowest[i].surface.points.size(), many.lowest[i].surface.points.size()) << i;
    for (std::size_t v = 0; v < one.lowest[i].surface.points.size(); ++v) {
      EXPECT_EQ(one.lowest[i].surface.points[v].x, many.lowest[i].surface.points[v].x) << i;
      EXPECT_EQ(one.lowest[i].surface.points[v].z, many.lowest[i].surface.points[v].z) << i;
    }
  }
  EXPECT_EQ(one.evaluated, many.evaluated);
  EXPECT_EQ(one.counts.Evaluated(), one.evaluated);
  EXPECT_EQ(one.counts.Admissible(), one.admissible);
  for (std::size_t index = 0; index < kRefusalCount; ++index)
    EXPECT_EQ(one.counts[static_cast<Refusal>(index)], many.counts[static_cast<Refusal>(index)])
        << RefusalKey(static_cast<Refusal>(index));
}

// Along a weak layer the critical surface is no circle: the polylines must find a lower k
// than the best circle, and run along the layer.
TEST(PolylineSearch, FollowsAWeakLayerBelowTheCriticalCircle) {
  if (!HasPolylineSearch()) GTEST_SKIP() << PolylineSearchAbsence();
  const Model model = test::WeakLayer();
  const SearchLimits limits = ChooseLimits(model, Range{0, 25}, Range{35, 60}, {});
  const PolylineSearchResult polylines = Search(model, limits, 6, 8, 1);
  ASSERT_FALSE(polylines.lowest.empty());
  CircleSearchSettings settings;
  settings.threads = 8;
  // The circles are ranked by the same method, slicing and limits as the polylines, so a lower k
  // comes from the shape of the surface and not from another way of solving it.
  const CircleSearchResult circles =
      FindCriticalCircle(EngineRanking(model, Method::Spencer, 30, limits),
                         ChooseCircleGrid(model, limits, 9, 9, 9), settings);
  ASSERT_FALSE(circles.lowest.empty());
  EXPECT_LT(polylines.lowest.front().k, circles.lowest.front().k);
  double deepest = INFINITY;
  for (const Point& vertex : polylines.lowest.front().surface.points)
    deepest = std::min(deepest, vertex.z);
  // The weak layer lies between 7.5 and 8.5, and the bounds leave 0.1 on either side. A deepest
  // vertex at 9 would have stayed above the layer, one at 7 would have cut through it.
  EXPECT_GT(deepest, 7.4);
  EXPECT_LT(deepest, 8.6);
}

}  // namespace
}  // namespace morv::section
