#include "design/verification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "section/section.h"

namespace morv::design {
namespace {

// The factors as the standards' tables print them, each row naming its table.
struct FactorRow {
  Standard standard;
  Work work;
  double tanPhi, cohesion, undrained, unitWeight;
  double g1Unfavourable, g1Favourable, g2Unfavourable, g2Favourable, qUnfavourable, qFavourable;
  double gammaR;
};

TEST(PartialFactors, MatchTheStandardsTables) {
  const FactorRow rows[] = {
      // NTC 2018: M2 of Tab. 6.2.II, A2 of Tab. 6.2.I, R2 of Tab. 6.8.I.
      {Standard::NTC2018, Work::Excavation, 1.25, 1.25, 1.4, 1.0, 1.0, 1.0, 1.3, 0.8, 1.3, 0.0,
       1.1},
      {Standard::NTC2018, Work::Embankment, 1.25, 1.25, 1.4, 1.0, 1.0, 1.0, 1.3, 0.8, 1.3, 0.0,
       1.1},
      {Standard::NTC2018, Work::RetainingWork, 1.25, 1.25, 1.4, 1.0, 1.0, 1.0, 1.3, 0.8, 1.3, 0.0,
       1.1},
      // A natural slope: characteristic values; the margin stands for gamma_R.
      {Standard::NTC2018, Work::NaturalSlope, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
      // EN 1997-1 Annex A: M2 of A.4, A2 of A.3, R1 and R3 of A.14.
      {Standard::EC7DA1C2, Work::Excavation, 1.25, 1.25, 1.4, 1.0, 1.0, 1.0, 1.0, 1.0, 1.3, 0.0,
       1.0},
      {Standard::EC7DA3, Work::Embankment, 1.25, 1.25, 1.4, 1.0, 1.0, 1.0, 1.0, 1.0, 1.3, 0.0, 1.0},
      {Standard::None, Work::Excavation, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const FactorRow& row : rows) {
    SCOPED_TRACE(std::string(StandardKey(row.standard)) + ", " + std::string(WorkKey(row.work)));
    FactorSet set = StaticFactors(row.standard, row.work);
    EXPECT_EQ(set.material.tanPhi, row.tanPhi);
    EXPECT_EQ(set.material.cohesion, row.cohesion);
    EXPECT_EQ(set.material.undrained, row.undrained);
    EXPECT_EQ(set.material.unitWeight, row.unitWeight);
    EXPECT_EQ(set.actions.permanentUnfavourable, row.g1Unfavourable);
    EXPECT_EQ(set.actions.permanentFavourable, row.g1Favourable);
    EXPECT_EQ(set.actions.nonStructuralUnfavourable, row.g2Unfavourable);
    EXPECT_EQ(set.actions.nonStructuralFavourable, row.g2Favourable);
    EXPECT_EQ(set.actions.variableUnfavourable, row.qUnfavourable);
    EXPECT_EQ(set.actions.variableFavourable, row.qFavourable);
    EXPECT_EQ(set.gammaR, row.gammaR);
  }
}

TEST(PartialFactors, SeismicCaseOfTheNtcOnly) {
  auto cut = SeismicFactorsFor(Standard::NTC2018, Work::Excavation);
  // The result may be empty, as it is for the two Eurocode approaches below, so it is tested
  // before it is read.
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->gammaR, 1.2);
  EXPECT_EQ(cut->defaultBetaS, 0.38);
  EXPECT_EQ(cut->kvOverKh, 0.5);
  EXPECT_FALSE(SeismicFactorsFor(Standard::EC7DA1C2, Work::Excavation));
  EXPECT_FALSE(SeismicFactorsFor(Standard::EC7DA3, Work::Excavation));
}

TEST(Judge, DesignKEqualToGammaRIsVerified) {
  struct Row {
    double k, gammaR;
    bool verified;
  } rows[] = {{1.1, 1.1, true},
              {1.2, 1.2, true},
              {std::nextafter(1.1, 0.0), 1.1, false},
              {1.3, 1.1, true},
              {0.9, 1.0, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.k);
    Verdict verdict = Judge(row.k, row.gammaR);
    EXPECT_EQ(verdict.verified, row.verified);
    EXPECT_EQ(VerdictText(verdict), row.verified ? "VERIFICATA" : "NON VERIFICATA");
    EXPECT_DOUBLE_EQ(verdict.ratio, row.k / row.gammaR);
  }
}

SeismicRequest Seismic(double ag, double S, std::optional<double> betaS = std::nullopt) {
  SeismicRequest request;
  request.ag = ag;
  request.S = S;
  request.betaS = betaS;
  return request;
}

TEST(Combinations, SeismicCheckedWithBothSignsOfKv) {
  VerificationRequest request{Standard::NTC2018, Work::Excavation, std::nullopt,
                              Seismic(0.15, 1.2)};
  auto combinations = CombinationsFor(request, 1.3);
  ASSERT_EQ(combinations.size(), 3u);
  EXPECT_EQ(combinations[0].kind, CombinationKind::Static);
  EXPECT_EQ(combinations[0].gammaR, 1.1);
  double kh = 0.38 * 0.15 * 1.2;
  for (int i : {1, 2}) {
    EXPECT_DOUBLE_EQ(combinations[i].kh, kh);
    EXPECT_EQ(combinations[i].gammaR, 1.2);
    // Characteristic parameters in the seismic case.
    EXPECT_EQ(combinations[i].factors.material.tanPhi, 1.0);
  }
  EXPECT_DOUBLE_EQ(combinations[1].kv, 0.5 * kh);
  EXPECT_DOUBLE_EQ(combinations[2].kv, -0.5 * kh);
}

TEST(Combinations, NoStandardComparesWithTheRequiredFactor) {
  // An empty request takes the 1.3 passed in as its gammaR. The natural slope below takes its own
  // margin of 1.4 instead, and the 1.3 has no effect on it.
  auto combinations = CombinationsFor({}, 1.3);
  ASSERT_EQ(combinations.size(), 1u);
  EXPECT_EQ(combinations[0].gammaR, 1.3);
  VerificationRequest natural{Standard::NTC2018, Work::NaturalSlope, 1.4, std::nullopt};
  EXPECT_EQ(CombinationsFor(natural, 1.3)[0].gammaR, 1.4);
}

// A natural slope is judged against the designer's margin, the static and both seismic
// combinations alike: the seismic case does not fall back to a resistance factor of 1.
TEST(Combinations, ANaturalSlopeIsJudgedAgainstItsMarginInEveryCombination) {
  for (const double margin : {1.0, 1.3, 9.99}) {
    SCOPED_TRACE(margin);
    const VerificationRequest request{Standard::NTC2018, Work::NaturalSlope, margin,
                                      Seismic(0.2, 1.2, 0.3)};
    const auto combinations = CombinationsFor(request, 1.3);
    ASSERT_EQ(combinations.size(), 3u);
    for (const Combination& combination : combinations)
      EXPECT_EQ(combination.gammaR, margin) << static_cast<int>(combination.kind);
    EXPECT_DOUBLE_EQ(combinations[1].kh, 0.3 * 0.2 * 1.2);
  }
}

TEST(Combinations, RefusalsNameTheirKey) {
  using enum Standard;
  struct Row {
    const char* name;
    VerificationRequest request;
    const char* key;
    const char* words;
  } rows[] = {
      {"natural slope without margin", {NTC2018, Work::NaturalSlope, {}, {}}, "margin", "margine"},
      {"margin where the standard fixes it",
       {NTC2018, Work::Excavation, 1.3, {}},
       "margin",
       "solo per un pendio naturale"},
      {"seismic natural slope without beta_s",
       {NTC2018, Work::NaturalSlope, 1.3, Seismic(0.2, 1)},
       "beta_s",
       "7.11.3.5.2"},
      {"seismic Eurocode",
       {EC7DA1C2, Work::Excavation, {}, Seismic(0.2, 1)},
       "seismic",
       "Eurocodice 8"},
      {"seismic without a standard",
       {None, Work::Excavation, {}, Seismic(0.2, 1)},
       "seismic",
       "richiede una norma"},
      {"ag not positive", {NTC2018, Work::Embankment, {}, Seismic(0, 1)}, "ag", "ag"},
      {"beta_s above 1",
       {NTC2018, Work::Embankment, {}, Seismic(0.2, 1, 1.5)},
       "beta_s",
       "al massimo 1"},
      {"S zero", {NTC2018, Work::Embankment, {}, Seismic(0.2, 0)}, "S", "Ss * St"},
      {"S negative", {NTC2018, Work::Embankment, {}, Seismic(0.2, -1)}, "S", "Ss * St"},
      {"margin below 1", {NTC2018, Work::NaturalSlope, 0.99, {}}, "margin", "almeno 1"},
      {"margin of 10", {NTC2018, Work::NaturalSlope, 10, {}}, "margin", "minore di 10"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      CombinationsFor(row.request, 1.3);
      ADD_FAILURE() << "accepted";
    } catch (const VerificationError& error) {
      EXPECT_EQ(error.key, row.key);
      EXPECT_NE(std::string(error.what()).find(row.words), std::string::npos) << error.what();
    }
  }
}

TEST(Standards, SecondApproachRefusedWithItsReason) {
  EXPECT_EQ(StandardOrRefusal("NTC2018"), Standard::NTC2018);
  // These two keys are recognised and refused with a message of their own; for the unknown key
  // after the loop only the type of the error is checked.
  for (const char* key : {"EC7-DA2", "EC7-DA2*"}) {
    try {
      StandardOrRefusal(key);
      ADD_FAILURE() << key;
    } catch (const VerificationError& error) {
      EXPECT_NE(std::string(error.what()).find("non e' ancora trattato"), std::string::npos);
    }
  }
  EXPECT_THROW(StandardOrRefusal("NTC2008"), VerificationError);
}

TEST(DesignModel, FactorsSoilsAndLoadsByKind) {
  section::Model model;
  model.soils = {{"limo", 18, 20, section::Strength::Drained, 10, 30},
                 {"argilla", 19, 19, section::Strength::Undrained, 42, 0}};
  using enum section::LoadKind;
  model.loads = {{0, 10, 10, 20, G1, false},
                 {0, 10, 10, 20, G2, false},
                 {0, 10, 10, 20, G2, true},
                 {0, 10, 10, 20, Q, false},
                 {0, 10, 10, 20, Q, true}};
  model.seismic.kh = 0.05;
  auto combinations =
      CombinationsFor({Standard::NTC2018, Work::Excavation, {}, Seismic(0.2, 1.0, 0.5)}, 1.3);
  section::Model design = DesignModel(model, combinations[0]);
  EXPECT_NEAR(std::tan(design.soils[0].phi * M_PI / 180), std::tan(30 * M_PI / 180) / 1.25, 1e-14);
  EXPECT_DOUBLE_EQ(design.soils[0].c, 8);
  EXPECT_DOUBLE_EQ(design.soils[1].c, 30);
  EXPECT_EQ(design.soils[1].phi, 0);
  EXPECT_EQ(design.soils[0].gamma, 18);
  const double expected[] = {1.0, 1.3, 0.8, 1.3, 0.0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_DOUBLE_EQ(design.loads[i].q1, 10 * expected[i]) << i;
    EXPECT_DOUBLE_EQ(design.loads[i].q2, 20 * expected[i]) << i;
  }
  // The static combination of a standard has no seismic force; a seismic one has its own,
  // on the loads' masses too, and leaves the parameters characteristic.
  EXPECT_EQ(design.seismic.kh, 0);
  EXPECT_EQ(design.seismic.kv, 0);
  combinations[2].loadShares = {{}, {}, {}, {0.6, "F"}, {0.3, {}}};
  section::Model seismic = DesignModel(model, combinations[2]);
  EXPECT_DOUBLE_EQ(seismic.seismic.kh, 0.1);
  EXPECT_DOUBLE_EQ(seismic.seismic.kv, -0.05);
  EXPECT_TRUE(seismic.seismic.loadsTakeIt);
  EXPECT_EQ(seismic.soils[0].phi, 30);
  // G1 + G2 + psi2 Q, each at its characteristic value; a variable load that helps is left
  // out, as in the static combination.
  const double seismicShares[] = {1.0, 1.0, 1.0, 0.6, 0.0};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(seismic.loads[i].q2, 20 * seismicShares[i]) << i;
  // The plain check with no standard keeps the case's own seismic action.
  EXPECT_EQ(DesignModel(model, CombinationsFor({}, 1.3)[0]).seismic.kh, 0.05);
  // Without the loads' inertia the seismic coefficients act on the soil alone.
  combinations[2].action->loadInertia = false;
  EXPECT_FALSE(DesignModel(model, combinations[2]).seismic.loadsTakeIt);
}

TEST(DesignDialogueSlope, HoldsTheFloatsTheDialogueWouldHold) {
  auto combinations =
      CombinationsFor({Standard::NTC2018, Work::Excavation, {}, Seismic(0.15, 1.2)}, 1.3);
  DialogueSlopeDesign design = DesignDialogueSlope(30.0f, 8000.0f, 0.07f, combinations[0]);
  EXPECT_EQ(design.c, 6400.0f);
  EXPECT_EQ(design.fPrime,
            static_cast<float>(std::atan(std::tan(30 * M_PI / 180) / 1.25) * 180 / M_PI));
  // The static combination of a standard drops the case's C; the plain check keeps it.
  EXPECT_EQ(design.C, 0.0f);
  EXPECT_EQ(DesignDialogueSlope(30.0f, 8000.0f, 0.07f, CombinationsFor({}, 1.3)[0]).C, 0.07f);
  DialogueSlopeDesign seismic = DesignDialogueSlope(30.0f, 8000.0f, 0.07f, combinations[1]);
  EXPECT_EQ(seismic.fPrime, 30.0f);
  EXPECT_EQ(seismic.c, 8000.0f);
  EXPECT_EQ(seismic.C, static_cast<float>(0.38 * 0.15 * 1.2));
}

}  // namespace
}  // namespace morv::design

namespace morv::design {
namespace {

// An undrained soil resists with cu alone, whatever the normal forces: on a circle the
// resisting moment is R cu times the bases' length, and the loads enter only the driving
// moment, so the seismic combination's psi2 Q and its inertia can be worked by hand.
TEST(SeismicCombination, VariableLoadTakesPsi2AndInertiaAsWorkedByHand) {
  section::Model model;
  model.ground = {{-20, 10}, {10, 10}, {20, 0}, {40, 0}};
  model.soils = {{"argilla", 18, 18, section::Strength::Undrained, 30, 0}};
  model.layers = {{0, {}}};
  // A strip load of 20 kPa from x = 2 to 8 m: its resultant 120 kN/m at x = 5 m, 7 m on the
  // driving side of the centre and 4 m below it.
  model.loads = {{2, 8, 20, 20, section::LoadKind::Q, false}};
  model = section::BuildModel(model);
  const section::Circle circle{{12, 14}, 15};
  std::vector<Combination> combinations =
      CombinationsFor({Standard::NTC2018, Work::Embankment, {}, Seismic(0.2, 1.2)}, 1.3);
  Combination seismic = combinations[2];  // kv upwards
  const double kh = 0.38 * 0.2 * 1.2, kv = -kh / 2;
  ASSERT_DOUBLE_EQ(seismic.kv, kv);
  const auto k = [&](double psi2, bool inertia, double& resisting) {
    seismic.loadShares = {{psi2, {}}};
    seismic.action->loadInertia = inertia;
    section::SlicedSurface sliced;
    EXPECT_EQ(section::SliceSurface(DesignModel(model, seismic), circle, 40, sliced),
              section::SlicingStatus::Sliced);
    resisting = 0;
    for (const section::Slice& s : sliced.slices) resisting += circle.radius * s.c * s.baseLength;
    return *section::Solve(section::Method::Ordinary, sliced).k;
  };
  double resisting = 0;
  const double bare = k(0, true, resisting);
  const double withInertia = k(0.6, true, resisting);
  const double withoutInertia = k(0.6, false, resisting);
  const double P = 0.6 * 20 * 6;
  // 1/k = driving / resisting: the load adds psi2 P (1 + kv) 7 + kh psi2 P 4 with its
  // inertia, psi2 P 7 without.
  EXPECT_NEAR(1 / withInertia - 1 / bare, P * ((1 + kv) * 7 + kh * 4) / resisting, 1e-12);
  EXPECT_NEAR(1 / withoutInertia - 1 / bare, P * 7 / resisting, 1e-12);
  // The static combination takes the load at 1.3 times its full value, never psi2.
  const auto staticK = [&](const section::Model& m, double& sum) {
    section::SlicedSurface sliced;
    section::SliceSurface(DesignModel(m, combinations[0]), circle, 40, sliced);
    sum = 0;
    for (const section::Slice& s : sliced.slices) sum += circle.radius * s.c * s.baseLength;
    return *section::Solve(section::Method::Ordinary, sliced).k;
  };
  // The same load of no pressure keeps the same slice edges.
  section::Model unloaded = model;
  unloaded.loads[0].q1 = unloaded.loads[0].q2 = 0;
  double staticResisting = 0;
  const double unloadedK = staticK(section::BuildModel(unloaded), staticResisting);
  const double loadedK = staticK(model, staticResisting);
  EXPECT_NEAR(1 / loadedK - 1 / unloadedK, 1.3 * 120 * 7 / staticResisting, 1e-12);
}

}  // namespace
}  // namespace morv::design

namespace morv::design {
namespace {

// A line load takes its kind's factor and, in the seismic combination, psi2 and the inertia
// of its vertical part, as a strip does: on the same undrained circle its V at x = 5 m drives
// by 7 V (1 + kv) + 4 kh V and its H by H (14 - 10), each times psi2.
TEST(SeismicCombination, LineLoadTakesPsi2AndItsFactor) {
  section::Model model;
  model.ground = {{-20, 10}, {10, 10}, {20, 0}, {40, 0}};
  model.soils = {{"argilla", 18, 18, section::Strength::Undrained, 30, 0}};
  model.layers = {{0, {}}};
  model.lineLoads = {{5, 10, 120, section::LoadKind::Q, false}};
  model = section::BuildModel(model);
  const section::Circle circle{{12, 14}, 15};
  std::vector<Combination> combinations =
      CombinationsFor({Standard::NTC2018, Work::Embankment, {}, Seismic(0.2, 1.2)}, 1.3);
  Combination seismic = combinations[2];
  const double kh = 0.38 * 0.2 * 1.2, kv = -kh / 2;
  const auto inverseK = [&](const Combination& combination, double& resisting) {
    section::SlicedSurface sliced;
    EXPECT_EQ(section::SliceSurface(DesignModel(model, combination), circle, 40, sliced),
              section::SlicingStatus::Sliced);
    resisting = 0;
    for (const section::Slice& s : sliced.slices) resisting += circle.radius * s.c * s.baseLength;
    return 1 / *section::Solve(section::Method::Ordinary, sliced).k;
  };
  double resisting = 0;
  seismic.lineLoadShares = {{0.0, {}}};
  const double bare = inverseK(seismic, resisting);
  seismic.lineLoadShares = {{0.6, {}}};
  seismic.action->loadInertia = true;
  EXPECT_NEAR(inverseK(seismic, resisting) - bare,
              0.6 * (120 * ((1 + kv) * 7 + kh * 4) + 10 * 4) / resisting, 1e-12);
  // The static combination: 1.3 times the whole load, whose absence is the bare circle's.
  Combination unloaded = combinations[0];
  unloaded.factors.actions.variableUnfavourable = 0;
  const double staticBare = inverseK(unloaded, resisting);
  EXPECT_NEAR(inverseK(combinations[0], resisting) - staticBare,
              1.3 * (120 * 7 + 10 * 4) / resisting, 1e-12);
}

// Every value of a strength growing with depth takes the factor of its kind.
TEST(DesignModel, DividesEveryValueOfAGrowingStrength) {
  section::Model model;
  model.ground = {{0, 10}, {40, 0}};
  model.soils = {
      {"argilla", 18, 18, section::Strength::Undrained, 30, 0, 2, 10.0, {}},
      {"limo", 18, 18, section::Strength::Drained, 0, 25, 0, std::nullopt, {{0, 5}, {10, 2}}}};
  model.layers = {{0, {}}, {1, {{0, 4}, {40, 4}}}};
  const Combination combination =
      CombinationsFor({Standard::NTC2018, Work::Embankment, {}, {}}, 1.3).front();
  const section::Model design = DesignModel(model, combination);
  EXPECT_DOUBLE_EQ(design.soils[0].c, 30 / 1.4);
  EXPECT_DOUBLE_EQ(design.soils[0].cGradient, 2 / 1.4);
  EXPECT_EQ(design.soils[0].cDatum, 10);
  EXPECT_DOUBLE_EQ(design.soils[1].cTable[0].c, 5 / 1.25);
  EXPECT_DOUBLE_EQ(design.soils[1].cTable[1].c, 2 / 1.25);
  EXPECT_EQ(design.soils[1].cTable[1].z, 10);
}

}  // namespace
}  // namespace morv::design
