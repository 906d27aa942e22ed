#pragma once

// What the model holds along one vertical: the soil at a point, the mean unit weight of a
// column, the water line's level and the loads' pressure. The slicing computes the same for
// its slices internally; these serve the outputs that describe a surface at its vertices.

#include "section/model.h"

namespace morv::section {

// The soil (index into Model::soils) at a point below the ground: that of the last listed
// layer whose top lies above it.
int SoilAt(const Model& model, double x, double z);

// The mean unit weight of the column from zBase up to zTop at x, each layer it crosses taken
// with its gamma above the water line and its gamma_sat below; the unit weight at zBase when
// the column has no height.
double MeanUnitWeight(const Model& model, double x, double zTop, double zBase);

// The level of the water line at x; below every surface when the model has none.
double WaterLevelAt(const Model& model, double x);

// The vertical pressure of all loads at x.
double LoadPressureAt(const Model& model, double x);

}  // namespace morv::section
