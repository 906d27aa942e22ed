// The refinement's moves on functions whose path can be worked out by hand.

#include "slope_search/pattern_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace morv {
namespace {

SearchSpace Box(int b1Last, int b2Last, int RLast) {
  return {LatticeAxis(0, b1Last), LatticeAxis(0, b2Last), LatticeAxis(0, RLast)};
}

// k falling by 1 for every centimetre of b1, on an axis of b1 alone, from b1 = 0 at a step
// of 8 cm. The first move is +8; each pattern move then repeats the move so far and the
// exploration round its end adds one step more, so the bases run 8, 24, 48, 80, ..., 4 n
// (n + 1) up to 960, each move 8 cm longer than the one before. Each pattern move asks for
// the circle ahead and then for its two neighbours. From 960 the same begins again at +8
// (968, then 976 and 984, then 1000, the end of the axis), and the steps are halved to 1 cm
// with nothing better found.
TEST(PatternSearchTest, PatternMovesGrowAlongASlope) {
  const SearchSpace space = Box(1000, 0, 0);
  std::vector<int> asked;
  PatternSearch search(space, [&](const LatticePoint& at) {
    EXPECT_EQ(at.b2, 0);
    EXPECT_EQ(at.R, 0);
    asked.push_back(at.b1);
    return 1000.0f - static_cast<float>(at.b1);
  });
  const FoundCircle best = search.Run({{0, 0, 0}, 1000}, 8, 1, 1);
  EXPECT_EQ(best.at, (LatticePoint{1000, 0, 0}));
  EXPECT_EQ(best.k, 0);
  const std::vector<int> expected = {
      8,   16,  24,  40,  32,  48,  72,  64,  80,  112, 104, 120,  160, 152, 168, 216, 208,
      224, 280, 272, 288, 352, 344, 360, 432, 424, 440, 520, 512,  528, 616, 608, 624, 720,
      712, 728, 832, 824, 840, 952, 944, 960, 968, 976, 984, 1000, 992, 996, 998, 999};
  EXPECT_EQ(asked, expected);
}

// A bowl over the three axes, steeper in some than in others: a sum of one parabola for each
// axis, so its lowest circle is the only one of the lattice that no neighbour beats, and the
// search must end exactly there, whatever its path, never asking for a circle twice.
TEST(PatternSearchTest, EndsAtTheLowestCircleOfABowl) {
  const struct {
    LatticePoint lowest;
    LatticePoint start;
    int step1, step2, stepR;
  } cases[] = {
      {{537, 210, 880}, {0, 0, 0}, 40, 40, 100},
      {{3, 997, 1}, {1000, 0, 1000}, 40, 40, 100},
      {{612, 488, 733}, {600, 480, 700}, 1, 1, 1},
  };
  const SearchSpace space = Box(1000, 1000, 1000);
  for (const auto& row : cases) {
    std::vector<LatticePoint> asked;
    const auto bowl = [&](const LatticePoint& at) {
      asked.push_back(at);
      const double d1 = at.b1 - row.lowest.b1, d2 = at.b2 - row.lowest.b2, dR = at.R - row.lowest.R;
      return static_cast<float>(d1 * d1 + 3 * d2 * d2 + 0.5 * dR * dR);
    };
    PatternSearch search(space, bowl);
    const FoundCircle best =
        search.Run({row.start, bowl(row.start)}, row.step1, row.step2, row.stepR);
    EXPECT_EQ(best.at, row.lowest) << row.lowest.b1;
    for (std::size_t one = 0; one < asked.size(); ++one)
      for (std::size_t other = one + 1; other < asked.size(); ++other)
        ASSERT_FALSE(asked[one] == asked[other]) << "asked twice: " << asked[one].b1;
  }
}

}  // namespace
}  // namespace morv
