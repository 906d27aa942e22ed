// The order of the circles a search reports, the coarse grid it starts from and the
// distinctness of what it reports.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "case/slope_case.h"
#include "core/parallel.h"
#include "slope_search/critical_circle.h"

namespace morv {
namespace {

TEST(SearchOrderTest, CoarseAxesHoldAtMostTheirPointsAndReachTheEndWithinAStep) {
  const struct {
    int first, last, points;
    int step, count;
  } cases[] = {
      {0, 2000, 51, 40, 51},  // a span the points divide
      {0, 1999, 51, 40, 50},  // one that they do not: 39 cm would give 52 values
      {0, 99, 5, 25, 4},      // 24 cm would give 5 values and miss the last 3 cm
      {-57, 1234, 101, 13, 100}, {0, 3, 51, 1, 4},  // fewer centimetres than points: every one
      {120, 120, 51, 1, 1},
  };
  for (const auto& row : cases) {
    const GridAxis axis = CoarseAxis(LatticeAxis(row.first, row.last), row.points);
    const std::string where = std::to_string(row.first) + ".." + std::to_string(row.last);
    EXPECT_EQ(axis.first, row.first) << where;
    EXPECT_EQ(axis.step, row.step) << where;
    EXPECT_EQ(axis.count, row.count) << where;
    EXPECT_LE(axis.count, row.points) << where;
    EXPECT_LE(axis.At(axis.count - 1), row.last) << where;
    EXPECT_GT(axis.At(axis.count - 1) + axis.step, row.last) << where;
  }
}

TEST(SearchOrderTest, EqualKIsOrderedByB1ThenB2ThenR) {
  const struct {
    FoundCircle first, second;
  } cases[] = {
      {{{500, 0, 0}, 1.5f}, {{0, 900, 900}, 1.6f}},  // the smaller k, whatever the rest
      {{{100, 900, 900}, 1.5f}, {{200, 0, 0}, 1.5f}},
      {{{100, 200, 900}, 1.5f}, {{100, 300, 0}, 1.5f}},
      {{{100, 200, 300}, 1.5f}, {{100, 200, 301}, 1.5f}},
      {{{-100, 200, 300}, 1.5f}, {{100, 200, 300}, 1.5f}},
  };
  for (const auto& row : cases) {
    EXPECT_TRUE(ComesBefore(row.first, row.second)) << row.first.at.b1 << " " << row.first.k;
    EXPECT_FALSE(ComesBefore(row.second, row.first)) << row.first.at.b1 << " " << row.first.k;
  }
  const FoundCircle same{{100, 200, 300}, 1.5f};
  EXPECT_FALSE(ComesBefore(same, same));
}

TEST(SearchOrderTest, NoTwoReportedCirclesLieWithin25Centimetres) {
  const char* const cases[] = {
      "C = 0.07\nL = 10\nH = 5\nYt = 19000\nf = 30\nc = 8000\n[search]\nh = 0.5\n",
      "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n[search]\nh = 2\n",
  };
  for (const char* text : cases) {
    const SearchCase found = ReadCaseText(text, "caso.toml");
    SearchSettings settings;
    settings.threads = DefaultThreadCount();
    const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
    ASSERT_GE(result.best.size(), 2u) << text;
    for (std::size_t one = 0; one < result.best.size(); ++one)
      for (std::size_t other = one + 1; other < result.best.size(); ++other) {
        const LatticePoint& a = result.best[one].at;
        const LatticePoint& b = result.best[other].at;
        EXPECT_TRUE(std::abs(a.b1 - b.b1) > 25 || std::abs(a.b2 - b.b2) > 25 ||
                    std::abs(a.R - b.R) > 25)
            << text << " circles " << one << " and " << other;
      }
  }
}

}  // namespace
}  // namespace morv
