#include "probability/variables.h"

#include <gtest/gtest.h>

#include <cmath>

#include "probability/cohesive_slope.h"
#include "probability/statistics.h"

namespace morv::probability {
namespace {

using test::ExampleSection;
using test::Variable;

Distribution Normal(double mean, double sd) {
  return {DistributionKind::Normal, mean, sd, {}, {}, 0};
}

// Every kind of variable, each at the case's own value and with no spread.
std::vector<RandomVariable> EveryKindAtItsValue(double sd) {
  return {Variable("soil.limo.gamma", TargetKind::Gamma, Normal(18, sd), 0),
          Variable("soil.limo.c", TargetKind::Cohesion, Normal(5, sd), 0),
          Variable("soil.limo.phi", TargetKind::Phi, Normal(28, sd), 0),
          Variable("soil.argilla.cu", TargetKind::Cu, Normal(40, sd), 1),
          Variable("water.shift", TargetKind::WaterShift, Normal(0, sd)),
          Variable("load.1.q", TargetKind::LoadQ, Normal(20, sd), 0),
          Variable("seismic.kh", TargetKind::Kh, Normal(0.1, sd))};
}

TEST(Variables, PutEachValueWhereItBelongs) {
  const section::Model model = ExampleSection();
  const std::vector<RandomVariable> variables = EveryKindAtItsValue(1);
  const section::Model sample = WithValues(model, variables, {17, 7, 30, 55, -2, 30, 0.2});
  EXPECT_EQ(sample.soils[0].gamma, 17);
  EXPECT_EQ(sample.soils[0].gammaSat, 19);  // its difference from gamma kept
  EXPECT_EQ(sample.soils[0].c, 7);
  EXPECT_EQ(sample.soils[0].phi, 30);
  EXPECT_EQ(sample.soils[1].c, 55);
  EXPECT_EQ(sample.water.line.front().z, 48);
  EXPECT_EQ(sample.loads[0].q1, 30);
  EXPECT_EQ(sample.loads[0].q2, 30);
  EXPECT_EQ(sample.seismic.kh, 0.2);
  for (const RandomVariable& variable : variables)
    EXPECT_EQ(CaseValue(model, variable.target), variable.distribution.mean) << variable.name;
}

// A water line raised above the toe would pond there: it is lowered to the ground instead,
// with a vertex where it meets it, and the model builds.
TEST(Variables, LowerARaisedWaterLineToTheGround) {
  const section::Model model = ExampleSection();
  const section::Model raised = section::BuildModel(
      WithValues(model, {Variable("water.shift", TargetKind::WaterShift, Normal(0, 1))}, {5}));
  for (double x = 0; x <= 170; x += 0.5) {
    const double expected =
        std::min(section::HeightAt(model.water.line, x) + 5, section::HeightAt(model.ground, x));
    EXPECT_NEAR(section::HeightAt(raised.water.line, x), expected, 1e-9) << x;
  }
}

// Where the case itself has water standing on the ground, the whole line moves as it is.
TEST(Variables, MoveAPondedLineAsItIs) {
  section::Model model = ExampleSection();
  model.water.line = {{0, 50}, {140, 21}, {170, 21}};  // a metre of water over the toe
  model = section::BuildModel(model);
  ASSERT_TRUE(model.ponded);
  const section::Model raised = section::BuildModel(
      WithValues(model, {Variable("water.shift", TargetKind::WaterShift, Normal(0, 1))}, {0.5}));
  for (double x = 0; x <= 170; x += 0.5)
    EXPECT_NEAR(section::HeightAt(raised.water.line, x),
                section::HeightAt(model.water.line, x) + 0.5, 1e-9)
        << x;
}

TEST(Variables, SetTheGrowthOfCuWithDepth) {
  const section::Model model = ExampleSection();
  const RandomVariable gradient =
      Variable("soil.argilla.cu_gradient", TargetKind::CuGradient, Normal(0, 1), 1);
  EXPECT_EQ(CaseValue(model, gradient.target), 0);
  EXPECT_EQ(WithValues(model, {gradient}, {2.5}).soils[1].cGradient, 2.5);
}

// A load that varies keeps the ratio of its ends.
TEST(Variables, ScaleAVaryingLoadByItsPressureAtX1) {
  section::Model model = ExampleSection();
  model.loads[0].q2 = 10;
  const section::Model sample =
      WithValues(model, {Variable("load.1.q", TargetKind::LoadQ, Normal(20, 1), 0)}, {30});
  EXPECT_EQ(sample.loads[0].q1, 30);
  EXPECT_EQ(sample.loads[0].q2, 15);
}

// With every sd zero, every sample is the case itself, whatever the sampling.
TEST(Variables, GiveTheDeterministicKWhenNothingVaries) {
  // On a given surface, on the critical surface of the case's search, and searching each sample.
  struct Row {
    Mode mode;
    bool given;
  };
  for (const Row row :
       {Row{Mode::Surface, true}, Row{Mode::Surface, false}, Row{Mode::Search, false}})
    for (Sampling sampling : {Sampling::MonteCarlo, Sampling::LatinHypercube}) {
      const Mode mode = row.mode;
      ProbabilityCase found;
      found.model = ExampleSection();
      found.mode = mode;
      if (row.given) found.surfaces = {test::ExampleCircle()};
      found.search.gridX = found.search.gridZ = found.search.gridLevels = 8;
      found.search.sampleGrid = 8;
      found.variables = EveryKindAtItsValue(0);
      found.correlations = {{1, 2, -0.5}};
      found.sampling = sampling;
      found.samples = mode == Mode::Surface ? 50 : 4;
      const Analysis analysis(found, 4);
      const std::vector<SampleResult> results = analysis.Run(0, found.samples, 4);
      for (const SampleResult& result : results) {
        ASSERT_EQ(result.ending, SampleEnding::Found) << ModeKey(mode);
        EXPECT_EQ(result.k, analysis.Deterministic().k) << ModeKey(mode);
      }
      const ProbabilityStatistics statistics = Summarise(results, {});
      EXPECT_EQ(statistics.kSd, 0);
      EXPECT_FALSE(statistics.betaNormal);  // unbounded: no figure
      EXPECT_FALSE(statistics.betaLognormal);
    }
}

}  // namespace
}  // namespace morv::probability
