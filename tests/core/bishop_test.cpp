#include "core/bishop.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/failure.h"

namespace morv {
namespace {

struct Section {
  float X, za, zb, zu, Yt, fPrime, c, q;
};

SectionTable TableOf(std::initializer_list<Section> sections) {
  SectionTable t;
  int s = 1;
  for (const Section& d : sections) {
    t.X[s] = d.X;
    t.za[s] = d.za;
    t.zb[s] = d.zb;
    t.zu[s] = d.zu;
    t.Yt[s] = d.Yt;
    t.fPrime[s] = d.fPrime;
    t.c[s] = d.c;
    t.q[s] = d.q;
    ++s;
  }
  t.N = static_cast<float>(sections.size());
  t.k = 1;
  return t;
}

// The five sections of the worked example, without a water table (zu = zb).
SectionTable DrySlope() {
  return TableOf({{0, 10, 10, 10, 20000, 30, 10000, 0},
                  {5, 8, 4, 4, 20000, 30, 10000, 0},
                  {10, 5, 1, 1, 20000, 30, 10000, 0},
                  {15, 2, 1.5, 1.5, 20000, 30, 10000, 0},
                  {18, 2, 2, 2, 20000, 30, 10000, 0}});
}

// The same slope of a weaker soil, whose last pass moves k by one unit of the fourth decimal.
SectionTable WeakerSlope() {
  SectionTable t = DrySlope();
  for (int s = 1; s <= 5; ++s) {
    t.fPrime[s] = 21;
    t.c[s] = 5000;
  }
  return t;
}

SectionTable WetSlope() {
  SectionTable t = DrySlope();
  t.zu[2] = 6;
  t.zu[3] = 3;
  t.zu[4] = 2;
  return t;
}

constexpr float kC = 0.07f;

// The k each pass was computed with, then the converged one.
std::vector<float> KOfEveryPass(SectionTable& t, float C, BishopOutcome& outcome) {
  std::vector<float> ks;
  outcome = IterateBishop(t, C, [&] { ks.push_back(t.k); });
  ks.push_back(t.k);
  return ks;
}

TEST(BishopIteration, WorkedExampleRisesToItsCoefficientInSixPasses) {
  struct Case {
    const char* name;
    SectionTable table;
    std::vector<float> ks;
  };
  const Case cases[] = {
      {"dry", DrySlope(), {1, 1.6427f, 1.7732f, 1.7911f, 1.7934f, 1.7937f, 1.7937f}},
      {"water table", WetSlope(), {1, 1.3364f, 1.4005f, 1.4103f, 1.4118f, 1.412f, 1.412f}},
      // Only the same k again ends the iteration: 1.0994 and 1.0995 are not yet equal.
      {"weaker soil", WeakerSlope(), {1, 1.085f, 1.0975f, 1.0992f, 1.0994f, 1.0995f, 1.0995f}},
  };
  for (Case c : cases) {
    BishopOutcome outcome;
    EXPECT_EQ(KOfEveryPass(c.table, kC, outcome), c.ks) << c.name;
    EXPECT_EQ(outcome.end, IterationEnd::Converged) << c.name;
    EXPECT_EQ(outcome.passes, 6) << c.name;
    EXPECT_EQ(outcome.kPrime, c.ks.back()) << c.name;
  }
}

TEST(BishopIteration, WorkedExampleStripsOfTheLastPass) {
  SectionTable t = DrySlope();
  t.Fs[5] = 123;  // no strip 5: the slot keeps what it held
  IterateBishop(t, kC);
  const float degrees[] = {50.19f, 30.96f, -5.71f, -9.46f};
  for (int n = 1; n <= 4; ++n) EXPECT_NEAR(t.i[n] * 180 / 3.14159265, degrees[n - 1], 0.01) << n;
  // The rising toe pushes back.
  EXPECT_GT(t.Fs[2], 0);
  EXPECT_LT(t.Fs[3], 0);
  EXPECT_LT(t.Fs[4], 0);
  EXPECT_EQ(t.Fs[5], 123);
  EXPECT_EQ(t.sumFs, 384268.156f);
  EXPECT_EQ(t.sumFr, 689282.438f);
  float sumFr = 0;
  for (int n = 1; n <= 4; ++n) sumFr += t.Fr[n];
  EXPECT_NEAR(sumFr, t.sumFr, 0.1);
}

// One level strip 2 m deep and without friction: the ratio is c / (q + C (z Yt + q)), with
// the means of the strip's two sections. It shows the cut of k' to four decimals.
TEST(BishopIteration, CoefficientIsCutTowardMinusInfinity) {
  struct Case {
    float c, q1, q2, k;
    int passes;
    float Yt1 = 20000, Yt2 = 20000, C = 0;
  };
  const Case cases[] = {
      {17999, 10000, 10000, 1.7999f, 2},     // exactly four decimals
      {179999, 100000, 100000, 1.7999f, 2},  // a fifth decimal of 9 is cut, not rounded up
      {10000, 10000, 10000, 1, 1},           // the first pass returns k = 1 at once
      {-5, 100000, 100000, -0.0001f, 2},     // minus half a ten-thousandth goes down
      {13000, 10000, 10000, 1.3f, 2},
      // The loads of both sections make the mean: 10000, as neither section has.
      {17999, 5000, 15000, 1.7999f, 2},
      // So do the unit weights, here through the seismic push: 30000 / (0.5 x 2 x 20000).
      {30000, 0, 0, 1.5f, 2, 10000, 30000, 0.5f},
  };
  for (const Case& c : cases) {
    SectionTable t =
        TableOf({{0, 3, 1, 1, c.Yt1, 0, c.c, c.q1}, {5, 3, 1, 1, c.Yt2, 0, c.c, c.q2}});
    const BishopOutcome outcome = IterateBishop(t, c.C);
    SCOPED_TRACE(::testing::Message() << "c " << c.c << ", q " << c.q1 << " and " << c.q2 << ", Yt "
                                      << c.Yt1 << " and " << c.Yt2 << ", C " << c.C);
    EXPECT_EQ(outcome.end, IterationEnd::Converged);
    EXPECT_EQ(outcome.kPrime, c.k);
    EXPECT_EQ(outcome.passes, c.passes);
  }
}

TEST(BishopIteration, SectionCountNeedNotBeWhole) {
  SectionTable whole = DrySlope();
  whole.N = 3;
  SectionTable half = DrySlope();
  half.N = 3.5f;
  half.Fs[3] = 7;
  IterateBishop(whole, kC);
  IterateBishop(half, kC);
  EXPECT_EQ(half.k, whole.k);
  EXPECT_EQ(half.sumFs, whole.sumFs);
  EXPECT_EQ(half.Fs[3], 7);  // strip 3 would need N of 4
}

TEST(BishopIteration, DivisionByZeroEndsTheIteration) {
  struct Case {
    const char* name;
    SectionTable table;
    ZeroDivisor divisor;
    int passes;
  };
  auto withN = [](float N) {
    SectionTable t = DrySlope();
    t.N = N;
    return t;
  };
  auto sameX = [] {
    SectionTable t = DrySlope();
    t.X[4] = t.X[3];
    return t;
  };
  const Case cases[] = {
      {"one section", withN(1), ZeroDivisor::NoStrip, 0},
      {"no section", withN(0), ZeroDivisor::NoStrip, 0},
      {"one and a half sections", withN(1.5f), ZeroDivisor::NoStrip, 0},
      {"two sections at the same x", sameX(), ZeroDivisor::SameX, 0},
      {"a table of zeros", TableOf({{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}}),
       ZeroDivisor::SameX, 0},
      {"nothing drives", TableOf({{0, 0, 0, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 0, 0}}),
       ZeroDivisor::ZeroSumOfFs, 0},
      // Nothing resists, so the first pass returns k' = 0 and the second divides by it.
      {"nothing resists", TableOf({{0, 3, 1, 1, 20000, 0, 0, 100}, {5, 3, 1, 1, 20000, 0, 0, 100}}),
       ZeroDivisor::ZeroK, 1},
  };
  for (Case c : cases) {
    const BishopOutcome outcome = IterateBishop(c.table, kC);
    EXPECT_EQ(outcome.end, IterationEnd::DivisionByZero) << c.name;
    EXPECT_EQ(outcome.divisor, c.divisor) << c.name;
    EXPECT_EQ(outcome.passes, c.passes) << c.name;
  }
}

// A slip surface that falls and then rises steeply toward the toe.
SectionTable RisingToe() {
  return TableOf({{0, 13.5f, 6, 6, 20000, 0, 2000, 0},
                  {5, 11.5f, 0.5f, 0.5f, 20000, 20, 5000, 0},
                  {10, 5.5f, 3.5f, 3.5f, 20000, 20, 6000, 0}});
}

TEST(BishopIteration, RepeatingPassesAreReportedAsACycle) {
  SectionTable t = RisingToe();
  BishopOutcome outcome;
  const std::vector<float> ks = KOfEveryPass(t, kC, outcome);
  EXPECT_EQ(outcome.end, IterationEnd::Cycled);
  EXPECT_EQ(outcome.cycle, (std::vector<float>{1.3892f, 1.3893f}));
  EXPECT_EQ(outcome.passes, 6);
  // The last pass, computed with 1.3893, came back to 1.3892.
  EXPECT_EQ(t.k, 1.3893f);
  EXPECT_EQ(outcome.kPrime, 1.3892f);
  EXPECT_EQ(ks.size(), 7u);
}

TEST(BishopIteration, SlowPassesAreGivenUp) {
  SectionTable t = TableOf({{0, 19, 9.5f, 9.5f, 20000, 0, 4000, 0},
                            {5, 3, 0.5f, 0.5f, 20000, 15, 1000, 0},
                            {10, 12, 11, 11, 20000, 30, 2000, 0}});
  const BishopOutcome outcome = IterateBishop(t, kC);
  EXPECT_EQ(outcome.end, IterationEnd::Capped);
  EXPECT_EQ(outcome.passes, kMostPasses);
  EXPECT_TRUE(outcome.cycle.empty());
}

TEST(BishopIteration, OtherArithmeticFailuresGoToTheErrorStop) {
  SectionTable t = DrySlope();
  t.Yt[1] = 3e38f;
  t.Yt[2] = 3e38f;
  try {
    IterateBishop(t, kC);
    ADD_FAILURE() << "no error stop";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.message, message::kOverflow);
  }
}

}  // namespace
}  // namespace morv
