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
  if (!(soil.c >= 0))
    Refuse(ModelPart::Soil, index, -1, name + ": la coesione non puo' essere negativa");
  if (!(soil.phi >= 0 && soil.phi <= kSteepestPhi))
    Refuse(ModelPart::Soil, index, -1, name + ": l'angolo d'attrito va da 0 a 60 gradi");
  if (!(soil.cGradient >= 0) || !std::isfinite(soil.cGradient))
    Refuse(ModelPart::Soil, index, -1,
           name + ": la crescita della coesione con la profondita' non puo' essere negativa");
  if (soil.cDatum && !std::isfinite(*soil.cDatum))
    Refuse(ModelPart::Soil, index, -1, name + ": la quota di riferimento deve essere finita");
  for (std::size_t i = 0; i < soil.cTable.size(); ++i) {
    const LevelStrength& row = soil.cTable[i];
    const int vertex = static_cast<int>(i);
    if (!std::isfinite(row.z) || !(row.c >= 0) || !std::isfinite(row.c))
      Refuse(ModelPart::Soil, index, vertex,
             name + ": la tabella della coesione vuole quote finite e coesioni non negative");
    if (i > 0 && !(row.z > soil.cTable[i - 1].z))
      Refuse(ModelPart::Soil, index, vertex,
             name + ": le quote della tabella della coesione devono crescere strettamente");
  }
}

// The soil at the ground above x: the last listed layer whose top reaches the ground there.
int SoilAtGround(const Model& model, double x) {
  const double ground = HeightAt(model.ground, x);
  for (std::size_t k = model.layers.size(); k-- > 1;)
    if (!model.layers[k].top.empty() && HeightAt(model.layers[k].top, x) >= ground)
      return model.layers[k].soil;
  return model.layers.front().soil;
}

// The crest: the ground between its first and last vertex at its highest level.
void CrestRange(const Polyline& ground, double& x1, double& x2) {
  double highest = ground.front().z;
  for (const Point& p : ground) highest = std::max(highest, p.z);
  x1 = ground.back().x;
  x2 = ground.front().x;
  for (const Point& p : ground)
    if (p.z == highest) {
      x1 = std::min(x1, p.x);
      x2 = std::max(x2, p.x);
    }
}

void PrepareCrack(Model& model) {
  if (!model.crack) return;
  const TensionCrack& crack = *model.crack;
  const Polyline& ground = model.ground;
  if (!(crack.water >= 0 && crack.water <= 1))
    Refuse(ModelPart::Crack, 0, -1, "fessura: l'acqua va da 0 (asciutta) a 1 (piena)");
  if (crack.x1.has_value() != crack.x2.has_value())
    Refuse(ModelPart::Crack, 0, -1, "fessura: servono entrambi gli estremi x1 e x2");
  if (crack.x1) {
    model.crackX1 = *crack.x1;
    model.crackX2 = *crack.x2;
    if (!(model.crackX2 >= model.crackX1))
      Refuse(ModelPart::Crack, 0, -1, "fessura: serve x1 <= x2");
    if (model.crackX1 < ground.front().x || model.crackX2 > ground.back().x)
      Refuse(ModelPart::Crack, 0, -1, "fessura: l'intervallo deve stare sul terreno");
  } else {
    CrestRange(ground, model.crackX1, model.crackX2);
  }
  model.crackDepthDefault = !crack.depth;
  if (crack.depth) {
    model.crackDepth = *crack.depth;
    if (!(model.crackDepth > 0) || !std::isfinite(model.crackDepth))
      Refuse(ModelPart::Crack, 0, -1, "fessura: la profondita' deve essere positiva");
  } else {
    // Where the active earth pressure of the soil at the crest vanishes.
    const double middle = 0.5 * (model.crackX1 + model.crackX2);
    const Soil& soil = model.soils[SoilAtGround(model, middle)];
    const double ground_z = HeightAt(ground, middle);
    const double c = CohesionAt(soil, ground_z, ground_z);
    const double phi = soil.strength == Strength::Undrained ? 0 : soil.phi;
    const double sqrtKa = std::tan((45 - 0.5 * phi) * M_PI / 180);
    model.crackDepth = 2 * c / (soil.gamma * sqrtKa);
    if (!(model.crackDepth > 0))
      Refuse(ModelPart::Crack, 0, -1,
             "fessura: senza coesione al ciglio la profondita' z0 e' nulla; indicare depth");
  }
  // The crack's base must stay inside the ground: above its lowest point and the base.
  double lowest = ground.front().z;
  for (const Point& p : ground) lowest = std::min(lowest, p.z);
  if (model.base) lowest = std::max(lowest, *model.base);
  double highest = -HUGE_VAL;
  for (const double x : {model.crackX1, model.crackX2})
    highest = std::max(highest, HeightAt(ground, x));
  for (const Point& p : ground)
    if (p.x > model.crackX1 && p.x < model.crackX2) highest = std::max(highest, p.z);
  if (!(highest - model.crackDepth > lowest))
    Refuse(ModelPart::Crack, 0, -1, "fessura piu' profonda del terreno");
}

void CheckWater(const Model& model) {
  const Water& water = model.water;
  if (water.kind == WaterKind::Ru && !(water.ru >= 0 && water.ru < 1))
    Refuse(ModelPart::Water, 0, -1,
           "ru: il coefficiente di pressione interstiziale va da 0 a 1 escluso");
  if (water.kind != WaterKind::Line) return;
  CheckPolyline(water.line, ModelPart::Water, 0, "falda");
}

// Whether the water line stands above the ground anywhere: water standing on the slope.
bool Ponded(const Model& model) {
  const double tolerance = 1e-9 * (1 + std::fabs(model.ground.back().x - model.ground.front().x));
  for (const Point& p : model.water.line)
    if (p.z > HeightAt(model.ground, p.x) + tolerance) return true;
  for (const Point& g : model.ground)
    if (HeightAt(model.water.line, g.x) > g.z + tolerance) return true;
  return false;
}

void CheckInterSlice(const InterSliceFunction& fx) {
  if (fx.shape != FxShape::ClippedSine && fx.shape != FxShape::Trapezoid) return;
  for (const double end : fx.ends)
    if (!(end >= 0 && end < 1))
      Refuse(ModelPart::InterSlice, 0, -1,
             "fx_ends: i valori di f(x) agli estremi vanno da 0 a 1 escluso");
  if (fx.shape == FxShape::Trapezoid &&
      !(fx.plateau[0] >= 0 && fx.plateau[0] <= fx.plateau[1] && fx.plateau[1] <= 1))
    Refuse(
        ModelPart::InterSlice, 0, -1,
        "fx_plateau: il tratto dove f(x) = 1 va da 0 a 1, il primo estremo non oltre il secondo");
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
    if (!std::isfinite(load.qh))
      Refuse(ModelPart::Load, index, -1, "carico: la pressione orizzontale deve essere finita");
  }
  for (std::size_t i = 0; i < model.lineLoads.size(); ++i) {
    const LineLoad& load = model.lineLoads[i];
    const int index = static_cast<int>(i);
    if (!std::isfinite(load.x) || !std::isfinite(load.H) || !std::isfinite(load.V))
      Refuse(ModelPart::LineLoad, index, -1, "carico lineare: valori non finiti");
    if (load.x < model.ground.front().x || load.x > model.ground.back().x)
      Refuse(ModelPart::LineLoad, index, -1,
             "carico lineare: deve stare sul terreno, fra i suoi estremi");
  }
}

// The sense along x that points into the slope at a support's head: towards the rising
// ground beside it. A head on level ground is refused: "into the slope" means nothing there.
double IntoTheSlope(const Polyline& ground, double x) {
  const double step = 1e-6 * std::max(1.0, ground.back().x - ground.front().x);
  const double rise = HeightAt(ground, x + step) - HeightAt(ground, x - step);
  return rise > 0 ? 1 : rise < 0 ? -1 : 0;
}

void PrepareSupports(Model& model) {
  const double extent = model.ground.back().x - model.ground.front().x;
  for (std::size_t i = 0; i < model.supports.size(); ++i) {
    Support& support = model.supports[i];
    const int index = static_cast<int>(i);
    const auto refuse = [&](const std::string& why) {
      Refuse(ModelPart::Support, index, -1, "rinforzo: " + why);
    };
    const double values[] = {
        support.head.x, support.head.z,       support.end.x,      support.end.z,
        support.angle,  support.freeLength,   support.bondLength, support.force,
        support.length, support.tensile,      support.pullout,    support.headCapacity,
        support.shear,  support.interfacePhi, support.adhesion,   support.spacing};
    for (const double value : values)
      if (!std::isfinite(value)) refuse("valori non finiti");
    if (!(support.spacing > 0)) refuse("l'interasse deve essere positivo");
    if (support.freeLength < 0 || support.bondLength < 0 || support.force < 0 ||
        support.length < 0 || support.tensile < 0 || support.pullout < 0 ||
        support.headCapacity < 0 || support.shear < 0 || support.adhesion < 0)
      refuse("lunghezze, forze e resistenze non possono essere negative");
    if (support.kind == SupportKind::Geosynthetic) {
      if (!(support.interfacePhi >= 0 && support.interfacePhi < 90))
        refuse("l'angolo d'attrito dell'interfaccia va da 0 a 90 gradi esclusi");
      const double dx = support.end.x - support.head.x, dz = support.end.z - support.head.z;
      support.span = std::hypot(dx, dz);
      if (!(support.span > 0)) refuse("i due punti del geosintetico devono essere distinti");
      support.dx = dx / support.span;
      support.dz = dz / support.span;
      if (!(support.tensile > 0)) refuse("serve la resistenza a trazione (tensile)");
      continue;
    }
    if (!(support.angle >= 0 && support.angle <= 90))
      refuse("l'inclinazione va da 0 a 90 gradi sotto l'orizzontale");
    if (std::fabs(support.head.z - HeightAt(model.ground, support.head.x)) >
            1e-6 * std::max(1.0, extent) ||
        support.head.x < model.ground.front().x || support.head.x > model.ground.back().x)
      refuse("la testa deve stare sul terreno");
    double sense = IntoTheSlope(model.ground, support.head.x);
    if (sense == 0 && support.angle < 90)
      refuse("la testa sta su terreno orizzontale: non si sa dove sia l'interno del pendio");
    const double angle = support.angle * M_PI / 180;
    support.dx = support.angle == 90 ? 0 : sense * std::cos(angle);
    support.dz = -std::sin(angle);
    switch (support.kind) {
      case SupportKind::Anchor:
        if (!(support.force > 0)) refuse("serve la forza dell'ancoraggio (force)");
        if (!(support.bondLength > 0)) refuse("serve la lunghezza del bulbo (bond_length)");
        support.span = support.freeLength + support.bondLength;
        break;
      case SupportKind::Nail:
        if (!(support.length > 0)) refuse("serve la lunghezza del chiodo (length)");
        if (!(support.tensile > 0)) refuse("serve la resistenza a trazione (tensile)");
        support.span = support.length;
        break;
      case SupportKind::Pile:
        if (!(support.length > 0)) refuse("serve la lunghezza del palo (length)");
        if (!(support.shear > 0)) refuse("serve il taglio del palo (shear)");
        support.span = support.length;
        break;
      case SupportKind::Geosynthetic:
        break;
    }
  }
}

}  // namespace

double GrowingCohesionAt(const Soil& soil, double z, double layerTop) {
  const std::vector<LevelStrength>& table = soil.cTable;
  if (!table.empty()) {
    if (z <= table.front().z) return table.front().c;
    if (z >= table.back().z) return table.back().c;
    const auto after =
        std::upper_bound(table.begin(), table.end(), z,
                         [](double value, const LevelStrength& r) { return value < r.z; });
    const LevelStrength& b = *after;
    const LevelStrength& a = *(after - 1);
    return a.c + (b.c - a.c) * (z - a.z) / (b.z - a.z);
  }
  const double datum = soil.cDatum.value_or(layerTop);
  return soil.c + soil.cGradient * std::max(0.0, datum - z);
}

double GrowingCohesionOver(const Soil& soil, double lower, double upper, double layerTop) {
  if (!(upper > lower)) return 0;
  // The cohesion is linear between the table's levels and on each side of the datum, so the
  // trapezoidal rule is exact on each piece between those levels.
  double sum = 0, from = lower;
  const auto piece = [&](double to) {
    sum += 0.5 * (CohesionAt(soil, from, layerTop) + CohesionAt(soil, to, layerTop)) * (to - from);
    from = to;
  };
  if (!soil.cTable.empty()) {
    for (const LevelStrength& row : soil.cTable)
      if (row.z > lower && row.z < upper) piece(row.z);
  } else {
    const double datum = soil.cDatum.value_or(layerTop);
    if (datum > lower && datum < upper) piece(datum);
  }
  piece(upper);
  return sum;
}

Soil WithCohesionDividedBy(Soil soil, double factor) {
  soil.c /= factor;
  soil.cGradient /= factor;
  for (LevelStrength& row : soil.cTable) row.c /= factor;
  return soil;
}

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
  model.ponded = model.water.kind == WaterKind::Line && Ponded(model);
  CheckLoads(model);
  PrepareCrack(model);
  CheckInterSlice(model.fx);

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
  PrepareSupports(model);
  model.tanPhi.clear();
  for (const Soil& soil : model.soils)
    model.tanPhi.push_back(soil.strength == Strength::Undrained ? 0
                                                                : std::tan(soil.phi * M_PI / 180));
  model.built = true;
  return model;
}

const char* UnitsName(UnitSystem units) { return units == UnitSystem::KiloNewton ? "kN" : "N"; }
const char* ForceUnit(UnitSystem units) { return units == UnitSystem::KiloNewton ? "kN/m" : "N/m"; }
const char* UnitWeightUnit(UnitSystem units) {
  return units == UnitSystem::KiloNewton ? "kN/m3" : "N/m3";
}
const char* PressureUnit(UnitSystem units) {
  return units == UnitSystem::KiloNewton ? "kPa" : "N/m2";
}
double DefaultGammaW(UnitSystem units) { return units == UnitSystem::KiloNewton ? 9.81 : 9810; }

}  // namespace morv::section
