#pragma once

// A slope 10 m high at 45 degrees in one undrained clay, dry and unloaded, with a circle
// through it: on that fixed circle k is cu times the circle's length over the moment of the
// weight, linear in cu, and inversely proportional to gamma.

#include "probability/analysis.h"

namespace morv::probability::test {

inline section::Model CohesiveSlope(double cu = 40, double gamma = 18) {
  section::Model model;
  model.ground = {{-30, 10}, {10, 10}, {20, 0}, {50, 0}};
  section::Soil clay;
  clay.name = "argilla";
  clay.gamma = clay.gammaSat = gamma;
  clay.strength = section::Strength::Undrained;
  clay.c = cu;
  model.soils = {clay};
  model.layers = {{0, {}}};
  return section::BuildModel(model);
}

inline section::Circle CohesiveCircle() { return {{14, 20}, 21}; }

inline RandomVariable Variable(const char* name, TargetKind kind, Distribution distribution,
                               int index = 0) {
  return {name, {kind, index}, distribution};
}

// The case of the fixed circle with cu random.
inline ProbabilityCase CohesiveCase(Distribution cu, Sampling sampling, std::uint64_t samples,
                                    std::uint64_t seed = 1) {
  ProbabilityCase found;
  found.model = CohesiveSlope(cu.Mean());
  found.surfaces = {CohesiveCircle()};
  found.variables = {Variable("soil.argilla.cu", TargetKind::Cu, cu)};
  found.sampling = sampling;
  found.samples = samples;
  found.seed = seed;
  return found;
}

}  // namespace morv::probability::test

namespace morv::probability::test {

// The section of the program's documented example: a silt over a clay, a water line, a load
// behind the crest and a seismic action.
inline section::Model ExampleSection() {
  section::Model model;
  model.ground = {{0, 60}, {60, 60}, {140, 20}, {170, 20}};
  model.base = 0;
  model.water.kind = section::WaterKind::Line;
  model.water.line = {{0, 50}, {140, 18}, {170, 18}};
  model.seismic.kh = 0.10;
  model.seismic.kv = 0.05;
  section::Soil silt;
  silt.name = "limo";
  silt.gamma = 18;
  silt.gammaSat = 20;
  silt.c = 5;
  silt.phi = 28;
  section::Soil clay;
  clay.name = "argilla";
  clay.gamma = clay.gammaSat = 19;
  clay.strength = section::Strength::Undrained;
  clay.c = 40;
  model.soils = {silt, clay};
  model.layers = {{0, {}}, {1, {{0, 40}, {170, 15}}}};
  section::Load load;
  load.x1 = 0;
  load.x2 = 30;
  load.q1 = load.q2 = 20;
  model.loads = {load};
  return section::BuildModel(model);
}

inline section::Circle ExampleCircle() { return {{120, 90}, 80}; }

}  // namespace morv::probability::test
