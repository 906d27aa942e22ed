/*
 * Weighs a vertical of the section by cutting it at layer tops and water, then looking up soil and
 * unit weight inside each piece. Layer order decides which soil wins, and nothing is kept between
 * calls.
 */
#include "section/critical/column.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace morv::section {

namespace {

double TopOf(const Model& model, const Layer& layer, double x) {
  return layer.top.empty() ? HeightAt(model.ground, x) : HeightAt(layer.top, x);
}

double UnitWeightAt(const Model& model, double x, double z, double water) {
  const Soil& soil = model.soils[SoilAt(model, x, z)];
  return z < water ? soil.gammaSat : soil.gamma;
}

}  // namespace

// Needs at least one layer: the first is the fallback whatever its top. A point exactly on a later
// layer's top stays with the soil found before it.
int SoilAt(const Model& model, double x, double z) {
  int soil = model.layers.front().soil;
  for (std::size_t index = 1; index < model.layers.size(); ++index)
    if (TopOf(model, model.layers[index], x) > z) soil = model.layers[index].soil;
  return soil;
}

double WaterLevelAt(const Model& model, double x) {
  // Minus infinity makes every z < water test false, so gamma applies throughout.
  if (model.water.kind != WaterKind::Line) return -std::numeric_limits<double>::infinity();
  return HeightAt(model.water.line, x);
}

double MeanUnitWeight(const Model& model, double x, double zTop, double zBase) {
  const double water = WaterLevelAt(model, x);
  if (!(zTop > zBase)) return UnitWeightAt(model, x, zBase, water);
  // The column is cut where a layer top or the water line crosses it; each piece is of one
  // soil, either above or below the water.
  std::vector<double> cuts{zBase, zTop};
  for (const Layer& layer : model.layers) cuts.push_back(TopOf(model, layer, x));
  cuts.push_back(water);
  std::sort(cuts.begin(), cuts.end());
  double weight = 0;
  for (std::size_t index = 1; index < cuts.size(); ++index) {
    // Cuts outside the column, the infinite one included, are clamped into pieces without height.
    const double low = std::max(cuts[index - 1], zBase), high = std::min(cuts[index], zTop);
    // The midpoint avoids ties on a boundary. With gamma 18, gammaSat 20, column 0 to 10 and water
    // at 4: 80 + 108 = 188, mean 18.8.
    if (high > low) weight += (high - low) * UnitWeightAt(model, x, 0.5 * (low + high), water);
  }
  return weight / (zTop - zBase);
}

double LoadPressureAt(const Model& model, double x) {
  // Overlapping loads add up, shared ends included.
  double pressure = 0;
  for (const Load& load : model.loads)
    if (x >= load.x1 && x <= load.x2)
      pressure += load.q1 + (load.q2 - load.q1) * (x - load.x1) / (load.x2 - load.x1);
  return pressure;
}

}  // namespace morv::section
