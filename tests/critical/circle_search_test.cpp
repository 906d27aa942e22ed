#include "section/critical/circle_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "critical/published_cases.h"

namespace morv::section {
namespace {

// The one count serves for x, z and levels, so the grid grows with its cube: 7 asks for 343 nodes
// and 15 for 3375.
CircleSearchResult Search(const Model& model, Method method, int count, unsigned threads) {
  const SearchLimits limits = ChooseLimits(model, {}, {}, {});
  const CircleGrid grid = ChooseCircleGrid(model, limits, count, count, count);
  CircleSearchSettings settings;
  settings.threads = threads;
  return FindCriticalCircle(EngineRanking(model, method, 50, limits), grid, settings);
}

// The leading programs give 0.987 to 0.993 by Bishop, the referee 1.00.
TEST(CircleSearch, FindsTheAcadsCriticalCircleByBishop) {
  const Model model = test::Acads1a();
  const CircleSearchResult result = Search(model, Method::Bishop, 15, 8);
  ASSERT_FALSE(result.lowest.empty());
  const RankedCircle& critical = result.lowest.front();
  EXPECT_GE(critical.k, 0.975);
  EXPECT_LE(critical.k, 0.995);
  EXPECT_FALSE(result.onRegionBorder);
  EXPECT_FALSE(result.onLowestLevel);
  // The refinement never does worse than the best circle of its own grid.
  double gridLeast = INFINITY;
  // A cell may hold NaN instead of a k and is then passed over. Were they all NaN, gridLeast would
  // stay infinite and the check below would hold for any finite k.
  for (double k : result.map.leastK)
    if (!std::isnan(k)) gridLeast = std::min(gridLeast, k);
  EXPECT_LE(critical.k, gridLeast);
}

TEST(CircleSearch, FindsACircleBelowTheGivenOneOfFredlundAndKrahn) {
  const Model model = test::FredlundKrahn1();
  // The given circle is cut with the same 50 that Search hands to EngineRanking, so the two k are
  // comparable. The check inside is an EXPECT because a failing ASSERT returns no value, which
  // this lambda cannot do.
  const MethodResult given = [&] {
    SlicedSurface sliced;
    EXPECT_EQ(SliceSurface(model, test::FredlundKrahn1Circle(), 50, sliced), SlicingStatus::Sliced);
    return Solve(Method::Bishop, sliced);
  }();
  ASSERT_TRUE(given.k);
  const CircleSearchResult result = Search(model, Method::Bishop, 11, 8);
  ASSERT_FALSE(result.lowest.empty());
  EXPECT_LT(result.lowest.front().k, *given.k);
}

TEST(CircleSearch, GivesTheSameCirclesWhateverTheThreads) {
  const Model model = test::FredlundKrahn1();
  const CircleSearchResult one = Search(model, Method::Bishop, 7, 1);
  const CircleSearchResult many = Search(model, Method::Bishop, 7, 6);
  ASSERT_EQ(one.lowest.size(), many.lowest.size());
  for (std::size_t index = 0; index < one.lowest.size(); ++index) {
    EXPECT_EQ(one.lowest[index].k, many.lowest[index].k) << index;
    EXPECT_EQ(one.lowest[index].circle.centre.x, many.lowest[index].circle.centre.x) << index;
    EXPECT_EQ(one.lowest[index].circle.centre.z, many.lowest[index].circle.centre.z) << index;
    EXPECT_EQ(one.lowest[index].level, many.lowest[index].level) << index;
  }
  EXPECT_EQ(one.evaluated, many.evaluated);
  EXPECT_EQ(one.admissible, many.admissible);
  // Every circle evaluated is admissible or refused for one reason, the same on any threads.
  EXPECT_EQ(one.counts.Evaluated(), one.evaluated);
  EXPECT_EQ(one.counts.Admissible(), one.admissible);
  EXPECT_GT(one.counts.Refused(), 0u);
  for (std::size_t index = 0; index < kRefusalCount; ++index)
    EXPECT_EQ(one.counts[static_cast<Refusal>(index)], many.counts[static_cast<Refusal>(index)])
        << RefusalKey(static_cast<Refusal>(index));
  for (std::size_t cell = 0; cell < one.map.leastK.size(); ++cell) {
    // NaN is unequal to itself, so two NaN cells need their own test to count as the same.
    const double a = one.map.leastK[cell], b = many.map.leastK[cell];
    EXPECT_TRUE((std::isnan(a) && std::isnan(b)) || a == b) << cell;
  }
}

CircleSearchResult SearchWithin(const Model& model, std::optional<double> lowest,
                                std::optional<Range> levels = std::nullopt) {
  const SearchLimits limits = ChooseLimits(model, {}, {}, lowest);
  CircleGrid grid = ChooseCircleGrid(model, limits, 40, 40, 40);
  if (levels) grid.levels = *levels;
  CircleSearchSettings settings;
  settings.threads = 8;
  return FindCriticalCircle(EngineRanking(model, Method::Bishop, 50, limits), grid, settings);
}

// A base or a lowest level a kilometre down leaves the tangent levels where circles through
// this c'-phi' slope can matter, so the critical k is the one without any base.
TEST(CircleSearch, KeepsItsCriticalKHoweverFarDownTheBaseOrLowestLevelLies) {
  const auto slope = [](std::optional<double> base) {
    Model model = test::FredlundKrahn1();
    model.soils[0].c = 12;
    model.soils[0].phi = 15;
    model.base = base;
    return BuildModel(model);
  };
  const CircleSearchResult free = SearchWithin(slope(std::nullopt), std::nullopt);
  ASSERT_FALSE(free.lowest.empty());
  const struct {
    const char* name;
    std::optional<double> base, lowest;
  } cases[] = {
      {"base -50000", -50000, std::nullopt},
      {"base -999999", -999999, std::nullopt},
      {"lowest -999999", std::nullopt, -999999},
      {"base and lowest -999999", -999999, -999999},
  };
  for (const auto& c : cases) {
    const Model model = slope(c.base);
    const SearchLimits limits = ChooseLimits(model, {}, {}, c.lowest);
    EXPECT_DOUBLE_EQ(ChooseCircleGrid(model, limits, 40, 40, 40).levels.low, 5 - 10) << c.name;
    const CircleSearchResult result = SearchWithin(model, c.lowest);
    ASSERT_FALSE(result.lowest.empty()) << c.name;
    EXPECT_NEAR(result.lowest.front().k, free.lowest.front().k, 1e-4) << c.name;
    EXPECT_FALSE(result.onLowestLevel) << c.name;
  }
}

// In undrained clay the critical circle goes down to a firm base well below the tangent
// levels of the grid: the refinement still reaches it, and says it touches the lowest level.
TEST(CircleSearch, RefinesDownToAFirmBaseBelowTheGridsLevels) {
  Model model = test::FredlundKrahn1();
  model.ground = {{-60, 15}, {15, 15}, {35, 5}, {110, 5}};
  model.soils[0] = {"argilla", 20, 20, Strength::Undrained, 40, 0};
  model.base = -20;
  model = BuildModel(model);
  const CircleSearchResult result = SearchWithin(model, std::nullopt);
  const CircleSearchResult spread = SearchWithin(model, std::nullopt, Range{-20, 14});
  ASSERT_FALSE(result.lowest.empty());
  ASSERT_FALSE(spread.lowest.empty());
  EXPECT_NEAR(result.lowest.front().level, -20, 2e-3);
  EXPECT_TRUE(result.onLowestLevel);
  EXPECT_NEAR(result.lowest.front().k, spread.lowest.front().k, 1e-4);
}

// A circle whose bottom the arithmetic of its centre and radius puts an ulp or a micrometre
// below the lowest level stands on it; one a millimetre below does not.
TEST(CircleSearch, TakesACircleOnTheLowestLevelWhateverItsRounding) {
  const Model model = test::FredlundKrahn1();
  const SearchLimits limits = ChooseLimits(model, {}, {}, 4.2);
  const RankFunction rank = EngineRanking(model, Method::Bishop, 50, limits);
  const struct {
    const char* name;
    double bottom;
    bool admissible;
  } cases[] = {
      {"on the level", 4.2, true},
      {"an ulp below", std::nextafter(4.2, 0.0), true},
      {"a micrometre below", 4.2 - 1e-7, true},
      {"a millimetre below", 4.2 - 1e-3, false},
  };
  for (const auto& c : cases) {
    const RankOutcome found = rank(Circle{{29.287, 24.995}, 24.995 - c.bottom});
    EXPECT_EQ(found.Admissible(), c.admissible) << c.name << ": " << RefusalKey(found.refusal);
    if (!c.admissible) {
      EXPECT_EQ(found.refusal, Refusal::BelowLowest) << c.name;
    }
  }
}

// Circles differ by their centre or by their radius: one centre with two radii is two
// circles.
TEST(CircleSearch, TellsCirclesApartByCentreOrRadius) {
  const Circle circle{{10, 20}, 15};
  const struct {
    const char* name;
    Circle other;
    bool distinct;
  } cases[] = {
      {"the same", circle, false},
      {"within 0.25 m everywhere", Circle{{10.2, 19.8}, 15.2}, false},
      {"x 0.3 m apart", Circle{{10.3, 20}, 15}, true},
      {"z 0.3 m apart", Circle{{10, 20.3}, 15}, true},
      {"the same centre, radius 1 m longer", Circle{{10, 20}, 16}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AreDistinct(circle, c.other), c.distinct) << c.name;
    EXPECT_EQ(AreDistinct(c.other, circle), c.distinct) << c.name;
  }
}

// The least k of every circle of a fine grid over the same region, centres and levels alike:
// no circle the search's limits admit may be lower than the refined critical one by more than
// the refinement's tolerance.
struct BruteForceCase {
  const char* name;
  Model model;
  std::optional<double> lowest;
  Circle known;  // an admissible circle of the region below the one the search once stopped at
};

double GridLeast(const RankFunction& rank, const CircleGrid& grid) {
  CircleSearchSettings settings;
  settings.threads = 8;
  settings.starts = 0;
  const CircleSearchResult result = FindCriticalCircle(rank, grid, settings);
  return result.lowest.empty() ? INFINITY : result.lowest.front().k;
}

TEST(CircleSearch, SettlesOnTheLeastKOfAFineGridWhateverTheSectionsExtent) {
  const BruteForceCase cases[] = {
      {"Fredlund and Krahn, lowest 4.2", test::FredlundKrahn1(), 4.2,
       Circle{{29.287, 24.995}, 20.795}},
      {"the same slope on a wider section",
       [] {
         Model model = test::FredlundKrahn1();
         model.ground = {{0, 50}, {40, 50}, {60, 40}, {100, 40}};
         model.base = 0;
         return BuildModel(model);
       }(),
       std::nullopt, Circle{{54.287, 59.995}, 20.795}},
  };
  for (const BruteForceCase& c : cases) {
    const SearchLimits limits = ChooseLimits(c.model, {}, {}, c.lowest);
    const RankFunction rank = EngineRanking(c.model, Method::Bishop, 50, limits);
    CircleSearchSettings settings;
    settings.threads = 8;
    const CircleSearchResult found =
        FindCriticalCircle(rank, ChooseCircleGrid(c.model, limits, 40, 40, 40), settings);
    ASSERT_FALSE(found.lowest.empty()) << c.name;
    const double fine = GridLeast(rank, ChooseCircleGrid(c.model, limits, 100, 100, 100));
    const RankOutcome known = rank(c.known);
    ASSERT_TRUE(known.Admissible()) << c.name;
    EXPECT_LE(found.lowest.front().k, fine + 1e-4) << c.name;
    EXPECT_LE(found.lowest.front().k, known.k + 1e-4) << c.name;
  }
}

// A bowl of known least value stands for k, so the refinement is checked by itself: inside the
// region it finds the bottom, outside it stops on the border and says so.
struct BowlCase {
  const char* name;
  double x, z, level;  // the bottom of the bowl
  bool onBorder, onLowest;
};

TEST(CircleSearch, RefinesToTheBottomOfABowlOrStopsOnTheBorder) {
  const BowlCase cases[] = {
      {"inside", 3.3, 12.7, 1.9, false, false},
      {"beyond the right end", 14, 12.7, 1.9, true, false},
      {"below the lowest level", 3.3, 12.7, -4, false, true},
  };
  CircleGrid grid;
  grid.x = {0, 10};
  grid.z = {10, 20};
  grid.levels = {0, 5};
  grid.xCount = grid.zCount = grid.levelCount = 6;
  for (const BowlCase& bowl : cases) {
    const RankFunction rank = [&](const Surface& surface) -> RankOutcome {
      const Circle& c = std::get<Circle>(surface);
      const double level = c.centre.z - c.radius;
      const double dx = c.centre.x - bowl.x, dz = c.centre.z - bowl.z, dl = level - bowl.level;
      return {1 + 0.02 * dx * dx + 0.01 * dz * dz + 0.05 * dl * dl + 0.01 * dx * dz, Refusal::None};
    };
    CircleSearchSettings settings;
    settings.threads = 3;
    const CircleSearchResult result = FindCriticalCircle(rank, grid, settings);
    ASSERT_FALSE(result.lowest.empty()) << bowl.name;
    const RankedCircle& found = result.lowest.front();
    EXPECT_EQ(result.onRegionBorder, bowl.onBorder) << bowl.name;
    EXPECT_EQ(result.onLowestLevel, bowl.onLowest) << bowl.name;
    if (!bowl.onBorder && !bowl.onLowest) {
      EXPECT_NEAR(found.k, 1, 1e-4) << bowl.name;
      EXPECT_NEAR(found.circle.centre.x, bowl.x, 0.1) << bowl.name;
      EXPECT_NEAR(found.level, bowl.level, 0.1) << bowl.name;
    }
    // The map holds for each centre the least k of its levels.
    for (int zIndex = 0; zIndex < grid.zCount; ++zIndex)
      for (int xIndex = 0; xIndex < grid.xCount; ++xIndex) {
        double least = INFINITY;
        for (int levelIndex = 0; levelIndex < grid.levelCount; ++levelIndex)
          least = std::min(least, rank(Circle{{grid.XAt(xIndex), grid.ZAt(zIndex)},
                                              grid.ZAt(zIndex) - grid.LevelAt(levelIndex)})
                                      .k);
        EXPECT_DOUBLE_EQ(result.map.leastK[zIndex * grid.xCount + xIndex], least) << bowl.name;
      }
    // The lowest circles kept are distinct and in order.
    for (std::size_t i = 1; i < result.lowest.size(); ++i) {
      EXPECT_FALSE(ComesBefore(result.lowest[i], result.lowest[i - 1])) << bowl.name;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_TRUE(AreDistinct(result.lowest[i].circle, result.lowest[j].circle)) << bowl.name;
    }
  }
}

}  // namespace
}  // namespace morv::section
