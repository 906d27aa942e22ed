#include "section/model.h"

#include <algorithm>
#include <cmath>

namespace morv::section {

namespace {

// The largest friction angle the methods are meant for, degrees.
constexpr double kSteepestPhi = 60;

[[noreturn]] void Refuse(ModelPart part, int index, int vertex, const std::string& reason) {
  throw ModelError(part, index, vertex, reason);
}

// The first vertex whose x does not exceed the one before, or -1.
int FirstNotIncreasing(const Polyline& line) {
  for (std::size_t i = 1; i < line.size(); ++i)
    if (!(line[i].x > line[i - 1].x)) return static_cast<int>(i);
  return -1;
}

void CheckPolyline(const Polyline& line, ModelPart part, int index, const std::string& what) {
  if (line.size() < 2) Refuse(part, index, -1, what + ": servono almeno due punti");
  for (std::size_t i = 0; i < line.size(); ++i)
    if (!std::isfinite(line[i].x) || !std::isfinite(line[i].z))
      Refuse(part, index, static_cast<int>(i), what + ": coordinate non finite");
  if (const int vertex = FirstNotIncreasing(line); vertex >= 0)
    Refuse(part, index, vertex, what + ": le ascisse devono crescere da un punto al successivo");
}

// The line continued level to both ends of the ground, so that every line of the model
// spans the same abscissas and a slice never has to ask what lies beyond a line's end.
Polyline SpanningGround(const Polyline& line, const Polyline& ground) {
  const double first = ground.front().x, last = ground.back().x;
  Polyline spanning;
  spanning.reserve(line.size() + 2);
  spanning.push_back({first, HeightAt(line, first)});
  for (const Point& p : line)
    if (p.x > first && p.x < last) spanning.push_back(p);
  spanning.push_back({last, HeightAt(line, last)});
  return spanning;
}

// Abscissas where two lines spanning the ground cross each other.
void AddCrossings(const Polyline& a, const Polyline& b, std::vector<double>& breaks) {
  std::vector<double> xs;
  for (const Point& p : a) xs.push_back(p.x);
  for (const Point& p : b) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double x0 = xs[i - 1], x1 = xs[i];
    if (!(x1 > x0)) continue;
    const double d0 = HeightAt(a, x0) - HeightAt(b, x0);
    const double d1 = HeightAt(a, x1) - HeightAt(b, x1);
    if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) breaks.push_back(x0 + (x1 - x0) * d0 / (d0 - d1));
  }
}

void CheckSoil(const Soil& soil, int index) {
  const std::string name = "terreno \"" + soil.name + "\"";
  if (!(soil.gamma > 0)) Refuse(ModelPart::Soil, index, -1, name + ": gamma deve essere positivo");
  if (!(soil.gammaSat > 0))
    Refuse(ModelPart::Soil, index, -1, name + ": gamma_sat deve essere positivo");
  if (!(soil.c >= 0)) Refuse(ModelPart::Soil, index, -1, name + ": la coesione non puo' essere negativa");
  if (!(soil.phi >= 0 && soil.phi <= kSteepestPhi))
    Refuse(ModelPart::Soil, index, -1, name + ": l'angolo d'attrito va da 0 a 60 gradi");
}

void CheckWater(const Model& model) {
  const Water& water = model.water;
  if (water.kind == WaterKind::Ru && !(water.ru >= 0 && water.ru < 1))
    Refuse(ModelPart::Water, 0, -1, "ru: il coefficiente di pressione interstiziale va da 0 a 1 escluso");
  if (water.kind != WaterKind::Line) return;
  CheckPolyline(water.line, ModelPart::Water, 0, "falda");
  // Ponded water would load the ground and is not modelled: a line above the ground is
  // refused wherever either line has a vertex.
  const double tolerance = 1e-9 * (1 + std::fabs(model.ground.back().x - model.ground.front().x));
  for (std::size_t i = 0; i < water.line.size(); ++i) {
    const Point& p = water.line[i];
    if (p.x < model.ground.front().x || p.x > model.ground.back().x) continue;
    if (p.z > HeightAt(model.ground, p.x) + tolerance)
      Refuse(ModelPart::Water, 0, static_cast<int>(i),
             "falda sopra il terreno: l'acqua libera sul pendio non e' ancora modellata");
  }
  for (const Point& g : model.ground)
    if (HeightAt(water.line, g.x) > g.z + tolerance)
      Refuse(ModelPart::Water, 0, -1,
             "falda sopra il terreno: l'acqua libera sul pendio non e' ancora modellata");
}

void CheckLoads(const Model& model) {
  for (std::size_t i = 0; i < model.loads.size(); ++i) {
    const Load& load = model.loads[i];
    const int index = static_cast<int>(i);
    if (!(load.x2 > load.x1)) Refuse(ModelPart::Load, index, -1, "carico: serve x1 < x2");
    if (!(load.q1 >= 0 && load.q2 >= 0))
      Refuse(ModelPart::Load, index, -1, "carico: la pressione non puo' essere negativa");
    if (load.x1 < model.ground.front().x || load.x2 > model.ground.back().x)
      Refuse(ModelPart::Load, index, -1, "carico: deve stare sul terreno, fra i suoi estremi");
  }
}

}  // namespace

double HeightAt(const Polyline& line, double x) {
  if (x <= line.front().x) return line.front().z;
  if (x >= line.back().x) return line.back().z;
  const auto after = std::upper_bound(line.begin(), line.end(), x,
                                      [](double value, const Point& p) { return value < p.x; });
  const Point& b = *after;
  const Point& a = *(after - 1);
  return a.z + (b.z - a.z) * (x - a.x) / (b.x - a.x);
}

Model BuildModel(Model model) {
  CheckPolyline(model.ground, ModelPart::Ground, 0, "terreno");
  if (!(model.gammaW > 0)) Refuse(ModelPart::Water, 0, -1, "gamma_w deve essere positivo");
  if (model.base && !std::isfinite(*model.base))
    Refuse(ModelPart::Base, 0, -1, "base: serve un numero finito");
  const Seismic& seismic = model.seismic;
  if (!(std::fabs(seismic.kh) < 1) || !(std::fabs(seismic.kv) < 1))
    Refuse(ModelPart::Seismic, 0, -1, "kh e kv vanno da -1 a 1 esclusi");
  for (std::size_t i = 0; i < model.soils.size(); ++i)
    CheckSoil(model.soils[i], static_cast<int>(i));
  if (model.layers.empty()) Refuse(ModelPart::Layer, 0, -1, "serve almeno uno strato");
  for (std::size_t i = 0; i < model.layers.size(); ++i) {
    Layer& layer = model.layers[i];
    const int index = static_cast<int>(i);
    if (layer.soil < 0 || layer.soil >= static_cast<int>(model.soils.size()))
      Refuse(ModelPart::Layer, index, -1, "strato senza terreno");
    if (layer.top.empty()) continue;
    CheckPolyline(layer.top, ModelPart::Layer, index, "tetto dello strato");
    layer.top = SpanningGround(layer.top, model.ground);
  }
  CheckWater(model);
  if (model.water.kind == WaterKind::Line)
    model.water.line = SpanningGround(model.water.line, model.ground);
  CheckLoads(model);

  // Every line that bounds a column of soil, so that within one slice none has a kink and
  // none crosses another, and the mid-line column is exact.
  std::vector<const Polyline*> lines{&model.ground};
  for (const Layer& layer : model.layers)
    if (!layer.top.empty()) lines.push_back(&layer.top);
  if (model.water.kind == WaterKind::Line) lines.push_back(&model.water.line);
  std::vector<double>& breaks = model.breaks;
  breaks.clear();
  for (const Polyline* line : lines)
    for (const Point& p : *line) breaks.push_back(p.x);
  for (std::size_t a = 0; a < lines.size(); ++a)
    for (std::size_t b = a + 1; b < lines.size(); ++b) AddCrossings(*lines[a], *lines[b], breaks);
  for (const Load& load : model.loads) {
    breaks.push_back(load.x1);
    breaks.push_back(load.x2);
  }
  std::sort(breaks.begin(), breaks.end());
  breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
  model.tanPhi.clear();
  for (const Soil& soil : model.soils)
    model.tanPhi.push_back(soil.strength == Strength::Undrained ? 0
                                                                 : std::tan(soil.phi * M_PI / 180));
  model.built = true;
  return model;
}

const char* UnitsName(UnitSystem units) { return units == UnitSystem::KiloNewton ? "kN" : "N"; }
const char* ForceUnit(UnitSystem units) {
  return units == UnitSystem::KiloNewton ? "kN/m" : "N/m";
}
const char* UnitWeightUnit(UnitSystem units) {
  return units == UnitSystem::KiloNewton ? "kN/m3" : "N/m3";
}
const char* PressureUnit(UnitSystem units) {
  return units == UnitSystem::KiloNewton ? "kPa" : "N/m2";
}
double DefaultGammaW(UnitSystem units) { return units == UnitSystem::KiloNewton ? 9.81 : 9810; }

}  // namespace morv::section
