// The site's seismic action of the NTC 2018 derived step by step, against hand computations
// of the standard's formulas and tables at the bounds of each category.

#include "design/seismic_action.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "design/verification_error.h"

namespace morv::design {
namespace {

TEST(SeismicAction, StratigraphicFactorWithinTheBoundsOfEachCategory) {
  using enum SoilCategory;
  struct Row {
    SoilCategory soil;
    double F0, ag, Ss;
  } rows[] = {
      // Rock amplifies nothing, at any ag.
      {A, 2.5, 0.05, 1.00},
      {A, 2.5, 0.5, 1.00},
      // 1.40 - 0.40 F0 ag within 1.00 and 1.20.
      {B, 2.5, 0.10, 1.20},
      {B, 2.4, 0.25, 1.16},
      {B, 2.5, 0.50, 1.00},
      // 1.70 - 0.60 F0 ag within 1.00 and 1.50.
      {C, 2.5, 0.10, 1.50},
      {C, 2.5, 0.20, 1.40},
      {C, 2.5, 0.50, 1.00},
      // 2.40 - 1.50 F0 ag within 0.90 and 1.80.
      {D, 2.5, 0.10, 1.80},
      {D, 2.5, 0.30, 1.275},
      {D, 2.5, 0.50, 0.90},
      // 2.00 - 1.10 F0 ag within 1.00 and 1.60.
      {E, 2.5, 0.10, 1.60},
      {E, 2.5, 0.20, 1.45},
      {E, 2.5, 0.50, 1.00},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(SoilCategoryKey(row.soil)) + " ag " + std::to_string(row.ag));
    EXPECT_NEAR(StratigraphicFactor(row.soil, row.F0, row.ag), row.Ss, 1e-12);
  }
}

TEST(SeismicAction, PeriodAndTopographicFactors) {
  using enum SoilCategory;
  // Cc = 1.10 (0.3)^-0.20, 1.05 (0.3)^-0.33, 1.25 (0.3)^-0.50, 1.15 (0.3)^-0.40, worked by hand.
  const struct {
    SoilCategory soil;
    double Cc;
  } rows[] = {{A, 1.0}, {B, 1.3995}, {C, 1.5622}, {D, 2.2822}, {E, 1.8614}};
  for (const auto& row : rows) EXPECT_NEAR(PeriodFactor(row.soil, 0.3), row.Cc, 1e-4);
  EXPECT_EQ(TopographicFactor(Topography::T1), 1.0);
  EXPECT_EQ(TopographicFactor(Topography::T2), 1.2);
  EXPECT_EQ(TopographicFactor(Topography::T3), 1.2);
  EXPECT_EQ(TopographicFactor(Topography::T4), 1.4);
}

TEST(SeismicAction, NaturalSlopesReductionByAgAndSubsoil) {
  using enum SoilCategory;
  const struct {
    double ag;
    SoilCategory soil;
    double betaS;
  } rows[] = {{0.05, A, 0.20}, {0.10, B, 0.20}, {0.15, A, 0.27},
              {0.20, C, 0.24}, {0.30, A, 0.30}, {0.40, E, 0.28}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ag);
    EXPECT_EQ(NaturalSlopeBetaS(row.ag, row.soil), row.betaS);
  }
  EXPECT_FALSE(NaturalSlopeBetaS(0.41, B));
}

SeismicRequest Site(double ag, SoilCategory soil, Topography topography) {
  SeismicRequest request;
  request.ag = ag;
  request.site = SiteRequest{2.4, 0.3, soil, topography, std::nullopt};
  return request;
}

TEST(SeismicAction, DerivedStepByStepForACut) {
  SeismicRequest request = Site(0.25, SoilCategory::C, Topography::T2);
  const SeismicAction action = DeriveSeismicAction(request, Work::Excavation);
  // Ss = 1.70 - 0.60 x 2.4 x 0.25 = 1.34; St = 1.2 at the crest; S = 1.608; amax = 0.402 g;
  // kh = 0.38 x 0.402 = 0.15276, kv = 0.07638.
  EXPECT_NEAR(action.Ss, 1.34, 1e-12);
  EXPECT_EQ(action.St, 1.2);
  EXPECT_NEAR(action.S, 1.608, 1e-12);
  EXPECT_NEAR(action.amax, 0.402, 1e-12);
  EXPECT_EQ(action.betaS, 0.38);
  EXPECT_NEAR(action.kh, 0.15276, 1e-12);
  EXPECT_NEAR(action.kv, 0.07638, 1e-12);
  // At the damage limit state the cut's beta_s is 0.47; a St given replaces the crest's.
  request.limitState = LimitState::SLD;
  request.site->St = 1.0;
  const SeismicAction damage = DeriveSeismicAction(request, Work::Excavation);
  EXPECT_EQ(damage.betaS, 0.47);
  EXPECT_NEAR(damage.kh, 0.47 * 1.34 * 0.25, 1e-12);
  // A natural slope takes its beta_s from its table, by ag and the subsoil.
  EXPECT_EQ(
      DeriveSeismicAction(Site(0.25, SoilCategory::C, Topography::T1), Work::NaturalSlope).betaS,
      0.28);
}

TEST(SeismicAction, ReferenceAndReturnPeriods) {
  SeismicRequest request = Site(0.2, SoilCategory::B, Topography::T1);
  request.VN = 50;
  request.CU = 1.0;
  // TR = -50 / ln(0.90) = 474.6 years at the life-safety state, -50 / ln(0.37) = 50.3 at the
  // damage state; a reference period below 35 years is taken as 35.
  EXPECT_NEAR(*DeriveSeismicAction(request, Work::Embankment).TR, 474.56, 0.01);
  request.limitState = LimitState::SLD;
  EXPECT_NEAR(*DeriveSeismicAction(request, Work::Embankment).TR, 50.29, 0.01);
  request.VN = 10;
  request.CU = 0.7;
  EXPECT_EQ(*DeriveSeismicAction(request, Work::Embankment).VR, 35);
}

TEST(SeismicAction, RefusalsNameTheirKeyAndLikelyCause) {
  SeismicRequest bare;
  bare.ag = 0.2;
  struct Row {
    const char* name;
    SeismicRequest request;
    Work work;
    const char* key;
    const char* words;
  } rows[] = {
      {"ag in m/s2", Site(1.96, SoilCategory::B, Topography::T1), Work::Excavation, "ag",
       "ag va in g"},
      {"a natural slope above the table", Site(0.45, SoilCategory::B, Topography::T1),
       Work::NaturalSlope, "beta_s", "si ferma ad ag = 0.4 g"},
      {"neither S nor the categories", bare, Work::Excavation, "S", "manca S"},
  };
  SeismicRequest both = Site(0.2, SoilCategory::B, Topography::T1);
  both.S = 1.2;
  SeismicRequest lifeAlone = Site(0.2, SoilCategory::B, Topography::T1);
  lifeAlone.VN = 50;
  SeismicRequest badF0 = Site(0.2, SoilCategory::B, Topography::T1);
  badF0.site->F0 = 24;
  const Row more[] = {{"S and the categories", both, Work::Excavation, "S", "non entrambi"},
                      {"VN without CU", lifeAlone, Work::Excavation, "CU", "insieme"},
                      {"F0 out of range", badF0, Work::Excavation, "F0", "da 1.5 a 3.5"}};
  for (const Row* list : {static_cast<const Row*>(rows), static_cast<const Row*>(more)}) {
    for (int i = 0; i < 3; ++i) {
      const Row& row = list[i];
      SCOPED_TRACE(row.name);
      try {
        DeriveSeismicAction(row.request, row.work);
        ADD_FAILURE() << "accepted";
      } catch (const VerificationError& error) {
        EXPECT_EQ(error.key, row.key);
        EXPECT_NE(std::string(error.what()).find(row.words), std::string::npos) << error.what();
      }
    }
  }
}

TEST(Psi2, EveryCategoryOfTheTable) {
  const struct {
    const char* key;
    double psi2;
  } rows[] = {{"A", 0.3},
              {"B", 0.3},
              {"C", 0.6},
              {"D", 0.6},
              {"E", 0.8},
              {"F", 0.6},
              {"G", 0.3},
              {"H", 0.0},
              {"vento", 0.0},
              {"neve", 0.0},
              {"neve-oltre-1000", 0.2},
              {"temperatura", 0.0},
              {"traffico-ponti", 0.0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    const Psi2Category* category = Psi2CategoryFromKey(row.key);
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->psi2, row.psi2);
  }
  EXPECT_EQ(Psi2CategoryFromKey("I"), nullptr);
}

}  // namespace
}  // namespace morv::design
