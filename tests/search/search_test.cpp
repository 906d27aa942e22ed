// The search against a brute force of the dialogue's own arithmetic, its bound by its grid,
// and its independence of the number of threads.

#include "slope_search/critical_circle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "case/slope_case.h"
#include "core/fellenius_forces.h"
#include "core/parallel.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "results/slope_drawings.h"
#include "system/failure.h"
#include "text/entry_parsing.h"

namespace morv {
namespace {

constexpr const char* kWorkedExampleSlope =
    "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";

// A value as a user types it with two decimals, read by the dialogue's parser.
float Typed(int centimetres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", centimetres / 100.0);
  return ParseNumber(text).value;
}

// k of the circle step by step as the dialogue computes it, or nothing where the dialogue
// refuses the circle, warns that it runs above the ground, has no driving force or stops.
std::optional<float> DialogueK(const SearchSlope& search, float b1, float b2, float R) {
  TrialCircle circle;
  circle.b1 = b1;
  circle.b2 = b2;
  SliceTable slices;
  try {
    MeasureChord(circle, search.slope);
    if (circle.span == 0) return std::nullopt;
    AddRadiusMargin(circle);
    if (!RadiusAccepted(circle, R)) return std::nullopt;
    circle.R = R;
    slices.n = search.n;
    FitCircle(circle, search.slope);
    slices.dX = SliceWidth(circle, search.slope, slices.n);
    for (float j = 1; j <= slices.n; j = NextNumber(j)) {
      BuildSliceColumn(slices, j, circle, search.slope);
      if (slices.z[Slot(j)] < 0) return std::nullopt;
      slices.h[Slot(j)] = search.h;
      slices.q[Slot(j)] = search.q;
    }
    if (ComputeForces(slices, circle, search.C) != CoefficientOutcome::Computed ||
        !(slices.sumFs > 0))
      return std::nullopt;
    return slices.k;
  } catch (const Failure&) {
    return std::nullopt;
  }
}

struct BruteForce {
  FoundCircle best{{}, INFINITY};
  std::uint64_t admissible = 0;
};

// Every circle of the box, at the steps given, in centimetres.
BruteForce Exhaust(const SearchSlope& search, LatticePoint from, LatticePoint to,
                   LatticePoint step) {
  BruteForce found;
  for (int b1 = from.b1; b1 <= to.b1; b1 += step.b1)
    for (int b2 = from.b2; b2 <= to.b2; b2 += step.b2)
      for (int R = from.R; R <= to.R; R += step.R) {
        const std::optional<float> k = DialogueK(search, Typed(b1), Typed(b2), Typed(R));
        if (!k) continue;
        ++found.admissible;
        const FoundCircle circle{{b1, b2, R}, *k};
        if (ComesBefore(circle, found.best)) found.best = circle;
      }
  return found;
}

SearchCase CaseWith(const std::string& search) {
  return ReadCaseText(std::string(kWorkedExampleSlope) + "[search]\n" + search, "caso.toml");
}

// A grid far coarser than the range, so that the refinement has the work to do.
SearchSettings SmallGrid(unsigned threads) {
  SearchSettings settings;
  settings.threads = threads;
  settings.b1Points = settings.b2Points = settings.RPoints = 5;
  return settings;
}

TEST(SearchTest, EqualsTheBruteForceOfTheDialogueOverASmallRangeAtCentimetres) {
  const SearchCase found = CaseWith("b1 = [0.8, 1.2]\nb2 = [0.8, 1.2]\nR = [8.2, 8.6]\n");
  const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, SmallGrid(2));
  const BruteForce brute = Exhaust(found.Slope(), {80, 80, 820}, {120, 120, 860}, {1, 1, 1});
  ASSERT_FALSE(result.best.empty());
  EXPECT_EQ(result.best.front().at, brute.best.at);
  EXPECT_EQ(result.best.front().k, brute.best.k);
  // The critical circle is inside the box, not on its border.
  EXPECT_GT(brute.best.at.b1, 80);
  EXPECT_LT(brute.best.at.R, 860);
}

TEST(SearchTest, WithWaterAndLoadEqualsTheBruteForceToo) {
  const SearchCase found =
      CaseWith("n = 5\nh = 1.5\nq = 2000\nb1 = [0, 0.6]\nb2 = [0, 0.4]\nR = [7.6, 8.2]\n");
  const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, SmallGrid(2));
  const BruteForce brute = Exhaust(found.Slope(), {0, 0, 760}, {60, 40, 820}, {1, 1, 1});
  ASSERT_FALSE(result.best.empty());
  EXPECT_EQ(result.best.front().at, brute.best.at);
  EXPECT_EQ(result.best.front().k, brute.best.k);
}

TEST(SearchTest, NeverAboveTheLeastKOfItsOwnGrid) {
  const SearchCase found = ReadCaseText(kWorkedExampleSlope, "caso.toml");
  SearchSettings settings;
  settings.threads = DefaultThreadCount();
  const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
  ASSERT_FALSE(result.best.empty());
  // The grid of the default ranges of L = 10 and H = 5: 0 to 20 m in steps of 40 cm, R from
  // 0 to 100 m in steps of 1 m.
  const BruteForce grid = Exhaust(found.Slope(), {0, 0, 0}, {2000, 2000, 10000}, {40, 40, 100});
  EXPECT_EQ(result.gridBest.at, grid.best.at);
  EXPECT_EQ(result.gridBest.k, grid.best.k);
  EXPECT_LE(result.best.front().k, grid.best.k);
  // The map holds the least k over R of every pair of ends, and so the grid's least k.
  ASSERT_EQ(result.map.leastK.size(), 51u * 51u);
  EXPECT_EQ(*std::min_element(result.map.leastK.begin(), result.map.leastK.end(),
                              [](float a, float b) { return a < b || std::isnan(b); }),
            grid.best.k);
  const SearchMapDrawing drawing = MapDrawing(found, result);
  EXPECT_EQ(drawing.b1Count, 51);
  EXPECT_EQ(drawing.b2Last, 20);
  EXPECT_EQ(drawing.criticalK, result.best.front().k);
  for (std::size_t index = 1; index < result.best.size(); ++index)
    EXPECT_TRUE(ComesBefore(result.best[index - 1], result.best[index])) << index;
  // The circles drawn beside the critical one: ten, least k first, each 25 cm from the others
  // in b1, b2 or R, the critical one first.
  ASSERT_EQ(result.lowest.size(), 10u);
  EXPECT_EQ(result.lowest.front().at, result.best.front().at);
  for (std::size_t index = 1; index < result.lowest.size(); ++index) {
    EXPECT_TRUE(ComesBefore(result.lowest[index - 1], result.lowest[index])) << index;
    for (std::size_t before = 0; before < index; ++before) {
      const LatticePoint &a = result.lowest[index].at, &b = result.lowest[before].at;
      EXPECT_TRUE(std::abs(a.b1 - b.b1) > 25 || std::abs(a.b2 - b.b2) > 25 ||
                  std::abs(a.R - b.R) > 25)
          << index << " " << before;
    }
  }
}

TEST(SearchTest, TheSameWhateverTheNumberOfThreads) {
  const SearchCase found =
      ReadCaseText(std::string(kWorkedExampleSlope) + "[search]\nh = 2\n", "caso.toml");
  SearchSettings settings;
  settings.threads = 1;
  const SearchResult one = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
  for (const unsigned threads : {2u, DefaultThreadCount()}) {
    settings.threads = threads;
    const SearchResult many = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
    ASSERT_EQ(many.best.size(), one.best.size()) << threads;
    ASSERT_EQ(many.lowest.size(), one.lowest.size()) << threads;
    for (std::size_t index = 0; index < one.lowest.size(); ++index)
      EXPECT_EQ(many.lowest[index].at, one.lowest[index].at) << threads << " " << index;
    for (std::size_t index = 0; index < one.best.size(); ++index) {
      EXPECT_EQ(many.best[index].at, one.best[index].at) << threads << " " << index;
      EXPECT_EQ(many.best[index].k, one.best[index].k) << threads << " " << index;
    }
    EXPECT_EQ(many.admissible, one.admissible) << threads;
    EXPECT_EQ(many.failures, one.failures) << threads;
    for (std::size_t index = 0; index < kCircleVerdictCount; ++index) {
      const auto verdict = static_cast<CircleVerdict>(index);
      EXPECT_EQ(many.verdicts[verdict], one.verdicts[verdict]) << threads << " " << index;
    }
    // NaN where no circle was admissible compares unequal to itself, so the bits are compared.
    ASSERT_EQ(many.map.leastK.size(), one.map.leastK.size());
    EXPECT_EQ(0, std::memcmp(many.map.leastK.data(), one.map.leastK.data(),
                             one.map.leastK.size() * sizeof(float)))
        << threads;
  }
}

// The case's water table reaches every slice without a review, so nothing in the drawing of
// the critical circle is marked as corrected, and its depth is the case's.
TEST(SearchTest, TheCriticalDrawingMarksNothingAsCorrected) {
  const SearchCase found = CaseWith("h = 1.5\nq = 800\n");
  const FoundCircle critical{{100, 100, 836}, 0};
  const CircularDrawing drawing = CriticalDrawing(found, {critical});
  ASSERT_EQ(drawing.slices.size(), 6u);
  for (const SliceDrawing& slice : drawing.slices) {
    EXPECT_EQ(slice.h, 1.5f);
    EXPECT_EQ(slice.q, 800);
    EXPECT_FALSE(slice.hCorrected);
    EXPECT_FALSE(slice.zCorrected);
  }
  EXPECT_TRUE(drawing.kComputed);
  EXPECT_EQ(drawing.warning, "");
}

TEST(SearchTest, TheCriticalDrawingCarriesTheWarningOfItsK) {
  const SearchCase found = ReadCaseText(
      "C = 0.07\nL = 10\nH = 5\nYt = 19000\nf = 30\nc = 8000\n[search]\nh = 0.5\n", "caso.toml");
  const CircularDrawing drawing = CriticalDrawing(found, {{{125, 375, 829}, 0}});
  EXPECT_EQ(drawing.warning,
            "attenzione: forza resistente negativa nella striscia 1 (pressione dell'acqua)");
}

TEST(SearchTest, NoAdmissibleCircleGivesNoBest) {
  // Every radius of the range is below the half chord of every circle.
  const SearchCase found = CaseWith("R = [0, 5]\n");
  const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, SmallGrid(1));
  EXPECT_TRUE(result.best.empty());
  EXPECT_EQ(result.admissible, 0u);
  EXPECT_GT(result.verdicts.Tried(), 0u);
  EXPECT_EQ(result.verdicts[CircleVerdict::RadiusTooSmall], result.verdicts.Tried());
}

TEST(SearchTest, CirclesWhoseArithmeticFailsAreSkippedAndCounted) {
  // Weights near the largest float overflow in the driving force of every circle, on every
  // thread; nothing is thrown out of the search.
  const SearchCase found = ReadCaseText(
      "C = 0.07\nL = 10\nH = 5\nYt = 3e38\nf = 30\nc = 10000\n[search]\nR = [10, 20]\n",
      "caso.toml");
  SearchSettings settings = SmallGrid(DefaultThreadCount());
  const SearchResult result = FindCriticalSlopeCircle(found.Slope(), found.space, settings);
  EXPECT_TRUE(result.best.empty());
  EXPECT_EQ(result.admissible, 0u);
  EXPECT_GT(result.failures, 0u);
  EXPECT_EQ(result.verdicts[CircleVerdict::ArithmeticFailure], result.failures);
}

}  // namespace
}  // namespace morv
