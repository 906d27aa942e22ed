#pragma once

// The published slopes the searches are checked on, as models of the engine.

#include "section/section.h"

namespace morv::test {

// One soil over the whole section, dry, in kN.
inline section::Model OneSoil(section::Polyline ground, double gamma, double c, double phi) {
  section::Model model;
  model.units = section::UnitSystem::KiloNewton;
  model.ground = std::move(ground);
  model.soils.push_back({"terreno", gamma, gamma, section::Strength::Drained, c, phi});
  model.layers.push_back({0, {}});
  return section::BuildModel(model);
}

// ACADS referenced problem 1(a): a slope of 2 to 1, 10 m high, in one c'-phi' soil.
inline section::Model Acads1a() {
  return OneSoil({{20, 25}, {30, 25}, {50, 35}, {70, 35}}, 20, 3, 19.6);
}

// Fredlund and Krahn (1977), case 1, at a quarter of its size in SI units, with its circle.
inline section::Model FredlundKrahn1() {
  return OneSoil({{0, 15}, {15, 15}, {35, 5}, {42.5, 5}}, 20, 25, 20);
}
inline section::Circle FredlundKrahn1Circle() { return {{30, 22.5}, 20}; }

// A slope of sound soil over a thin weak layer, in which the critical surface runs along the
// layer rather than round a circle.
inline section::Model WeakLayer() {
  section::Model model;
  model.units = section::UnitSystem::KiloNewton;
  model.ground = {{0, 20}, {20, 20}, {40, 10}, {60, 10}};
  model.base = 0;
  model.soils = {{"sabbia", 19, 19, section::Strength::Drained, 5, 32},
                 {"argilla tenera", 18, 18, section::Strength::Drained, 0, 10},
                 {"ghiaia", 20, 20, section::Strength::Drained, 10, 38}};
  model.layers = {{0, {}}, {1, {{0, 8.5}, {60, 8.5}}}, {2, {{0, 7.5}, {60, 7.5}}}};
  return section::BuildModel(model);
}

}  // namespace morv::test
