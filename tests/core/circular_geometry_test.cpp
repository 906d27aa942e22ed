#include <gtest/gtest.h>

#include <cmath>

#include "core/fellenius_forces.h"
#include "core/slice_geometry.h"

namespace morv {
namespace {

constexpr float kDegree = 0.01745f;

// The slope and circle of the worked example: L = 10, H = 5, b1 = 2, b2 = 3, with the
// reference soil f' = 30, Yt = 18000, c = 10000 and no water table.
struct WorkedExample {
  SlopeGeometry slope;
  TrialCircle circle;
  SliceTable slices;

  explicit WorkedExample(float R, float n = 5) {
    slope.L = 10;
    slope.H = 5;
    slope.Yt = 18000;
    slope.fPrime = 30;
    slope.fPrimeRad = 30 * kDegree;
    slope.c = 10000;
    circle.b1 = 2;
    circle.b2 = 3;
    circle.R = R;
    slices.h.fill(1000);
    slices.n = n;
    MeasureChord(circle, slope);
    AddRadiusMargin(circle);
    FitCircle(circle, slope);
    slices.dX = SliceWidth(circle, slope, n);
    for (float j = 1; j <= n; ++j) BuildSliceColumn(slices, j, circle, slope);
  }
};

TEST(MinimumRadius, HalfChordIsShownRoundedDownAndMustBeExceededByMoreThanOneCentimetre) {
  TrialCircle circle;
  circle.b1 = 2;
  circle.b2 = 3;
  SlopeGeometry slope;
  slope.L = 10;
  slope.H = 5;
  MeasureChord(circle, slope);
  EXPECT_EQ(circle.span, 15.0f);
  EXPECT_EQ(circle.chord2, 250.0f);
  EXPECT_EQ(ShownMinimumRadius(circle), 7.9f);
  const float halfChord = circle.Rmin;
  AddRadiusMargin(circle);
  EXPECT_EQ(circle.Rmin, static_cast<float>(static_cast<long double>(halfChord) + 0.01f));

  for (float R : {7.9f, 7.91f, 7.915f, circle.Rmin}) {
    EXPECT_FALSE(RadiusAccepted(circle, R)) << R;
  }
  EXPECT_TRUE(RadiusAccepted(circle, 7.92f));
}

TEST(MinimumRadius, IsCutNotRoundedToATenth) {
  TrialCircle circle;
  circle.Rmin = 7.96f;
  EXPECT_EQ(ShownMinimumRadius(circle), 7.9f);
}

TEST(SliceGeometry, WorkedExampleGivesTheSlicesOfTheCircleThroughRAndP) {
  WorkedExample example(12);
  EXPECT_EQ(example.slices.dX, 3.0f);
  // Centre (-D/2, -E/2) near (10.34, -6.03).
  EXPECT_NEAR(-example.circle.D / 2, 10.34, 0.01);
  EXPECT_NEAR(-example.circle.E / 2, -6.03, 0.01);
  // The circle is a little smaller than the typed radius because of the 0.01 margin.
  const double fittedRadius =
      std::hypot(static_cast<double>(example.circle.D), example.circle.E) / 2;
  EXPECT_NEAR(12 - fittedRadius, 0.03, 0.01);

  const float X[] = {1.5f, 4.5f, 7.5f, 10.5f, 13.5f};
  const double Y[] = {2.04, 4.42, 5.60, 5.94, 5.52};
  const double z[] = {2.04, 3.17, 2.85, 1.69, 0.52};
  for (int j = 1; j <= 5; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(example.slices.X[j], X[j - 1]);
    EXPECT_NEAR(example.slices.Y[j], Y[j - 1], 0.006);
    EXPECT_NEAR(example.slices.z[j], z[j - 1], 0.006);
    // Y is cut to whole millimetres.
    const double millimetres = static_cast<double>(example.slices.Y[j]) * 1000;
    EXPECT_NEAR(millimetres, std::round(millimetres), 1e-3);
    EXPECT_EQ(example.slices.Yt[j], 18000.0f);
    EXPECT_EQ(example.slices.fPrime[j], 30 * kDegree);
    EXPECT_EQ(example.slices.c[j], 10000.0f);
  }
  // Slot 0 and the slots beyond n are not touched.
  EXPECT_EQ(example.slices.X[0], 0.0f);
  EXPECT_EQ(example.slices.X[6], 0.0f);
}

TEST(SliceGeometry, ALargeRadiusRunsAboveTheGroundAtSlicesFourAndFiveOnly) {
  WorkedExample example(100);
  for (int j = 1; j <= 3; ++j) {
    EXPECT_GE(example.slices.z[j], 0.0f) << j;
    EXPECT_FALSE(SliceAboveGround(example.slices, static_cast<float>(j))) << j;
  }
  EXPECT_NEAR(example.slices.z[4], -0.48, 0.01);
  EXPECT_NEAR(example.slices.z[5], -0.38, 0.01);
  EXPECT_TRUE(SliceAboveGround(example.slices, 4));
  EXPECT_TRUE(SliceAboveGround(example.slices, 5));
  // A circle that only touches the ground leaves a height of 0: it does not run above it.
  for (float z : {0.0f, -0.0f}) {
    example.slices.z[1] = z;
    EXPECT_FALSE(SliceAboveGround(example.slices, 1)) << z;
  }
}

TEST(SliceGeometry, AFractionalNumberOfSlicesEndsShortOfP) {
  WorkedExample example(12, 3.5f);
  EXPECT_FLOAT_EQ(example.slices.dX, 15 / 3.5f);
  EXPECT_NE(example.slices.X[3], 0.0f);
  EXPECT_EQ(example.slices.X[4], 0.0f);
}

TEST(SliceGeometry, AMidLineOnTheCrestEdgeBelongsToTheFaceAndOneOnTheToeToTheToeSide) {
  // With b1 = 1.5 the first mid-line (X = 1.5) stands on the crest edge; with L = 9 and
  // b1 = 1.5 the fourth (X = 10.5) stands on the toe.
  SlopeGeometry slope;
  slope.L = 9;
  slope.H = 5;
  TrialCircle circle;
  circle.b1 = 1.5f;
  circle.b2 = 4.5f;
  circle.R = 12;
  MeasureChord(circle, slope);
  AddRadiusMargin(circle);
  FitCircle(circle, slope);
  SliceTable slices;
  slices.dX = SliceWidth(circle, slope, 5);
  ASSERT_EQ(slices.dX, 3.0f);
  BuildSliceColumn(slices, 1, circle, slope);
  BuildSliceColumn(slices, 4, circle, slope);
  const auto depth = [&](int j) {
    return (-static_cast<long double>(circle.E) + CircleRoot(circle, slices.X[j])) * 0.5L;
  };
  // On the crest edge the face term is (X - b1) H / L = 0, on the toe it is H.
  EXPECT_EQ(slices.z[1], static_cast<float>(depth(1)));
  EXPECT_EQ(slices.z[4], static_cast<float>(depth(4) - 5));
}

TEST(Forces, WorkedExampleIsStableWithACoefficientJustUnderTwo) {
  WorkedExample example(12);
  ASSERT_EQ(ComputeForces(example.slices, example.circle, 0.07f), CoefficientOutcome::Computed);
  const double degrees[] = {47.6, 29.2, 13.7, -0.75, -15.3};
  for (int j = 1; j <= 5; ++j) {
    EXPECT_NEAR(example.slices.i[j] / kDegree, degrees[j - 1], 0.06) << j;
  }
  EXPECT_GT(example.slices.k, 1.9f);
  EXPECT_LT(example.slices.k, 2.0f);
  float sumFs = 0;
  float sumFr = 0;
  for (int j = 1; j <= 5; ++j) {
    sumFs = static_cast<float>(static_cast<long double>(example.slices.Fs[j]) + sumFs);
    sumFr = static_cast<float>(static_cast<long double>(sumFr) + example.slices.Fr[j]);
  }
  EXPECT_EQ(example.slices.sumFs, sumFs);
  EXPECT_EQ(example.slices.sumFr, sumFr);
  EXPECT_EQ(example.slices.k, static_cast<float>(static_cast<long double>(sumFr) / sumFs));
}

TEST(Forces, SumsStartFromZeroOnEveryCircle) {
  WorkedExample example(12);
  ComputeForces(example.slices, example.circle, 0.07f);
  const float k = example.slices.k;
  const float sumFr = example.slices.sumFr;
  ComputeForces(example.slices, example.circle, 0.07f);
  EXPECT_EQ(example.slices.sumFr, sumFr);
  EXPECT_EQ(example.slices.k, k);
}

// A load q on every slice adds dX q (sin i + C cos i) to each Fs and dX q cos i tan f' to
// each Fr; a water table 1 m down takes dX Ya u tan f' / cos i off each Fr and leaves Fs.
TEST(Forces, LoadAndWaterTableChangeTheForcesByTheirOwnTerms) {
  WorkedExample dry(12);
  ComputeForces(dry.slices, dry.circle, 0.07f);

  struct Case {
    const char* name;
    float q;
    float h;
    float C;
  };
  for (const Case& row : {Case{"load", 5000, 1000, 0.07f}, Case{"load, C = 0", 5000, 1000, 0},
                          Case{"water 1 m down", 0, 1, 0.07f}}) {
    SCOPED_TRACE(row.name);
    WorkedExample reference(12);
    ComputeForces(reference.slices, reference.circle, row.C);
    WorkedExample changed(12);
    changed.slices.q.fill(row.q);
    changed.slices.h.fill(row.h);
    ComputeForces(changed.slices, changed.circle, row.C);
    for (int j = 1; j <= 5; ++j) {
      const double i = changed.slices.i[j];
      const double tanF = std::tan(static_cast<double>(changed.slices.fPrime[j]));
      const double u = std::max(0.0, static_cast<double>(changed.slices.z[j]) - row.h);
      const double extraFs = 3.0 * row.q * (std::sin(i) + row.C * std::cos(i));
      const double extraFr = 3.0 * row.q * std::cos(i) * tanF - 3.0 * 9810 * u * tanF / std::cos(i);
      EXPECT_NEAR(changed.slices.Fs[j] - reference.slices.Fs[j], extraFs, 0.05) << j;
      EXPECT_NEAR(changed.slices.Fr[j] - reference.slices.Fr[j], extraFr, 0.05) << j;
    }
  }
}

TEST(Forces, NoDrivingForceLeavesTheCoefficientUndefined) {
  WorkedExample example(12);
  example.slices.z.fill(0);
  example.slices.k = 7;
  EXPECT_EQ(ComputeForces(example.slices, example.circle, 0.07f),
            CoefficientOutcome::NoDrivingForce);
  EXPECT_EQ(example.slices.sumFs, 0.0f);
  EXPECT_EQ(example.slices.k, 7.0f);
}

}  // namespace
}  // namespace morv
