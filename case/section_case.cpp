#include "case/section_case.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <tuple>

#include "case/case_kind.h"
#include "case/case_reader.h"
#include "case/case_text.h"
#include "case/case_toml.h"
#include "case/project_toml.h"
#include "case/verification_table.h"
#include "core/circular_tables.h"
#include "core/real.h"
#include "core/slice_geometry.h"
#include "system/failure.h"
#include "text/entry_parsing.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace section;

// A number for a message, in at most six figures: a value far out of range, such as 1e300,
// reads as typed instead of as the wrapped integer a cast would make of it.
std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// A unit weight above this in kN/m3, or below this in N/m3, is the other system's number.
constexpr double kHeaviestInKiloNewton = 1000;
constexpr double kLightestInNewton = 1;
// No coordinate of a section lies farther than this from the origin, m: beyond it the areas and
// weights of the slices would lose their digits, and no real section is that large.
constexpr double kFarthestCoordinate = 1e6;
// No soil is stronger, and no load heavier, than this, in kPa (a thousand times a hard rock's
// cohesion); a larger number is a slip of the exponent.
constexpr double kGreatestStressInKiloPascal = 1e6;

// A soil weighs from kLightestSoil to kHeaviestSoil, in kN/m3, and usually from
// kUsualLightestSoil to kUsualHeaviestSoil.
constexpr double kLightestSoil = 5, kHeaviestSoil = 40;
constexpr double kUsualLightestSoil = 12, kUsualHeaviestSoil = 25;
// A soil's c' or cu from this many kPa up is a rock's, or a value in N/m2.
constexpr double kStrongestUsualSoil = 1000;

// A number as short as it reads: 0.506, 5000, 19.5.
std::string ShownValue(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

// No soil of the dialogue's slope weighs less than this, N/m3: a smaller Yt was typed in kN/m3.
constexpr float kLightestSoilInNewton = 1000;

class Reader : public CaseReader {
 public:
  Reader(const toml::table& root, std::string name, Surfaces surfaces = Surfaces::Required)
      : CaseReader(std::move(name)),
        root_(root),
        surfacesRequired_(surfaces == Surfaces::Required) {}

  SectionCase Read() {
    SectionCase found;
    found.name = Name();
    // A [search] table is read by the search's own reader; each command says what it does
    // with it (case/case_kind.h).
    if (ContentsOf(root_).kind == CaseKind::DialogueSlope) {
      Known(root_, "",
            {"description", "C", "L", "H", "Yt", "f", "c", "circle", "analysis", "verification",
             "project", "search"});
      ReadProject(found);
      ReadAnalysis(found);
      ReadVerification(found, VerifiedSlope::DialogueSlope);
      ReadDialogueSlope(found);
      return found;
    }
    Known(root_, "",
          {"description", "units",         "ground",   "base",         "gamma_w", "water",
           "ru",          "seismic",       "analysis", "soil",         "layer",   "load",
           "line_load",   "tension_crack", "surface",  "verification", "project", "support",
           "search",      "probability",   "random",   "correlation"});
    ReadProject(found);
    Model& m = found.model;
    m.description = TextOr(root_, "description", "");
    const toml::node* units = root_.get("units");
    if (units == nullptr)
      At(root_.source(),
         "manca units: il sistema di unita' va dato, \"kN\" (kN/m3, kPa) o "
         "\"N\" (N/m3, N/m2, come nel dialogo)");
    const std::string unitText = Text(*units, "units");
    if (unitText == "kN")
      m.units = UnitSystem::KiloNewton;
    else if (unitText == "N")
      m.units = UnitSystem::Newton;
    else
      At(*units, "units: vale \"kN\" o \"N\"");
    m.ground = Line(Need(root_, "ground"), "ground");
    if (const toml::node* base = root_.get("base")) m.base = Number(*base, "base");
    m.gammaW =
        root_.get("gamma_w") ? Number(*root_.get("gamma_w"), "gamma_w") : DefaultGammaW(m.units);
    if (root_.get("gamma_w")) Plausible(*root_.get("gamma_w"), "gamma_w", m.gammaW, m.units);
    if (const toml::node* water = root_.get("water")) {
      if (root_.get("ru")) At(*root_.get("ru"), "ru: dare la falda (water) o ru, non entrambi");
      m.water.kind = WaterKind::Line;
      found.waterPlace = PlaceIn(Name(), water->source());
      m.water.line = Line(*water, "water");
    } else if (const toml::node* ru = root_.get("ru")) {
      m.water.kind = WaterKind::Ru;
      m.water.ru = Number(*ru, "ru");
    }
    ReadSeismic(m);
    ReadAnalysis(found);
    ReadVerification(found, VerifiedSlope::CrossSection);
    if (found.verification) {
      found.verification->caseKh = m.seismic.kh;
      found.verification->caseKv = m.seismic.kv;
    }
    ReadSoils(m);
    ReadLayers(m);
    ReadLoads(m);
    ReadLineLoads(m);
    ReadCrack(m);
    ReadSupports(m);
    RequirePsi2(found);
    RequireSupportDesign(found);
    Build(m);
    CheckWater(m);
    CheckLayerTops(m);
    ReadSurfaces(found);
    found.warnings = std::move(warnings_);
    found.loadPlaces = std::move(loadPlaces_);
    return found;
  }

 private:
  void ReadProject(SectionCase& found) {
    const toml::node* node = root_.get("project");
    if (node == nullptr) return;
    std::string why;
    found.project = ProjectFromTable(Table(*node, "project"), Name(), why);
    if (!found.project) throw CaseError(why);
  }

  // ---- the cross-section ----

  void ReadSeismic(Model& m) {
    const toml::node* node = root_.get("seismic");
    if (node == nullptr) return;
    const toml::table& t = Table(*node, "seismic");
    Known(t, "[seismic]", {"kh", "kv", "loads"});
    if (t.get("kh")) m.seismic.kh = Number(*t.get("kh"), "kh");
    if (t.get("kv")) m.seismic.kv = Number(*t.get("kv"), "kv");
    if (const toml::node* loads = t.get("loads")) {
      m.seismic.loadsTakeIt = Flag(*loads, "loads");
    }
  }

  void ReadSoils(Model& m) {
    for (const toml::table* t : Tables(root_, "soil")) {
      Known(*t, "[[soil]]",
            {"name", "gamma", "gamma_sat", "c", "phi", "cu", "cu_gradient", "cu_datum", "cu_table",
             "c_gradient", "c_datum", "c_table"});
      Soil soil;
      soil.name = Text(Need(*t, "name"), "name");
      if (soil.name.empty()) At(*t->get("name"), "name: il nome del terreno non puo' essere vuoto");
      for (const Soil& other : m.soils)
        if (other.name == soil.name)
          At(*t->get("name"), "name: terreno \"" + soil.name + "\" gia' definito");
      soil.gamma = Number(Need(*t, "gamma"), "gamma");
      Plausible(*t->get("gamma"), "gamma", soil.gamma, m.units);
      SoilWeight(*t->get("gamma"), "gamma", soil.gamma, m.units, warnings_);
      soil.gammaSat = soil.gamma;
      if (const toml::node* sat = t->get("gamma_sat")) {
        soil.gammaSat = Number(*sat, "gamma_sat");
        Plausible(*sat, "gamma_sat", soil.gammaSat, m.units);
        SoilWeight(*sat, "gamma_sat", soil.gammaSat, m.units, warnings_);
        // Water filling the pores only adds weight: a lighter saturated soil is a slip of the
        // keys, and would make the soil below the water line lighter than above it.
        if (soil.gammaSat < soil.gamma)
          At(*sat, "gamma_sat: il peso saturo non puo' essere minore di gamma");
      }
      const bool undrained = t->get("cu") || t->get("cu_table");
      for (const char* key : {"c", "phi", "c_gradient", "c_datum", "c_table"})
        if (undrained && t->get(key))
          At(*t->get(key),
             std::string(key) + ": resistenza non drenata (cu) al posto di c e phi, non insieme");
      if (undrained) {
        soil.strength = Strength::Undrained;
        ReadCohesion(*t, "cu", m.units, soil);
        if (soil.c < 0) At(*t->get("cu"), "cu: non puo' essere negativa");
        if (const toml::node* cu = t->get("cu")) StrengthInPascal(*cu, "cu", soil.c, m.units);
      } else {
        ReadCohesion(*t, "c", m.units, soil);
        if (soil.c < 0) At(*t->get("c"), "c: la coesione non puo' essere negativa");
        soil.phi = Number(Need(*t, "phi"), "phi");
        if (!(soil.phi >= 0 && soil.phi <= 60))
          At(*t->get("phi"), "phi: l'angolo d'attrito va da 0 a 60 gradi");
        if (const toml::node* c = t->get("c")) StrengthInPascal(*c, "c", soil.c, m.units);
        // An angle below a degree beside a cohesion is most often one typed in radians.
        if (soil.phi > 0 && soil.phi < 1)
          warnings_.push_back(
              {"phi_in_radians", PlaceIn(Name(), t->get("phi")->source()) +
                                     "phi: " + ShownValue(soil.phi) +
                                     " gradi: gradi, non radianti? (" + ShownValue(soil.phi) +
                                     " rad = " + ShownValue(soil.phi * 180 / M_PI) + " gradi)"});
      }
      m.soils.push_back(soil);
    }
    if (m.soils.empty()) At(root_.source(), "manca [[soil]]: serve almeno un terreno");
  }

  // The cohesion `key` (c or cu) of a soil: a value, a value growing by KEY_gradient per metre
  // below KEY_datum (or the top of each layer), or a table KEY_table of levels and values.
  void ReadCohesion(const toml::table& t, const std::string& key, UnitSystem units, Soil& soil) {
    const std::string gradientKey = key + "_gradient", datumKey = key + "_datum",
                      tableKey = key + "_table";
    if (const toml::node* table = t.get(tableKey)) {
      for (const std::string& other : {key, gradientKey, datumKey})
        if (t.get(other))
          At(*t.get(other), other + ": la tabella " + tableKey + " da' da sola la resistenza");
      const toml::array* rows = table->as_array();
      if (rows == nullptr || rows->empty())
        At(*table,
           tableKey + ": serve un elenco di coppie [quota, valore], come [[0, 20], [10, 35]]");
      for (const toml::node& row : *rows) {
        const auto [z, c] = Pair(row, tableKey);
        if (!(std::fabs(z) <= kFarthestCoordinate))
          At(row, tableKey + ": quota oltre 1000 km dall'origine");
        Stress(row, tableKey, c, units);
        if (c < 0) At(row, tableKey + ": la resistenza non puo' essere negativa");
        if (!soil.cTable.empty() && !(z > soil.cTable.back().z))
          At(row, tableKey + ": le quote devono crescere strettamente da una riga alla successiva");
        soil.cTable.push_back({z, c});
      }
      soil.c = soil.cTable.front().c;
      return;
    }
    const toml::node& value = Need(t, key);
    soil.c = Stress(value, key, Number(value, key), units);
    if (const toml::node* gradient = t.get(gradientKey)) {
      soil.cGradient = Stress(*gradient, gradientKey, Number(*gradient, gradientKey), units);
      if (soil.cGradient < 0)
        At(*gradient, gradientKey + ": la crescita con la profondita' non puo' essere negativa");
    }
    if (const toml::node* datum = t.get(datumKey)) {
      if (!t.get(gradientKey)) At(*datum, datumKey + ": serve anche " + gradientKey);
      soil.cDatum = Number(*datum, datumKey);
      if (!(std::fabs(*soil.cDatum) <= kFarthestCoordinate))
        At(*datum, datumKey + ": quota oltre 1000 km dall'origine");
    }
  }

  void ReadLayers(Model& m) {
    for (const toml::table* t : Tables(root_, "layer")) {
      Known(*t, "[[layer]]", {"soil", "top"});
      const toml::node& soilNode = Need(*t, "soil");
      const std::string soil = Text(soilNode, "soil");
      Layer layer;
      layer.soil = -1;
      for (std::size_t i = 0; i < m.soils.size(); ++i)
        if (m.soils[i].name == soil) layer.soil = static_cast<int>(i);
      if (layer.soil < 0) At(soilNode, "soil: nessun [[soil]] si chiama \"" + soil + "\"");
      if (const toml::node* top = t->get("top")) layer.top = Line(*top, "top");
      m.layers.push_back(layer);
    }
    if (m.layers.empty()) At(root_.source(), "manca [[layer]]: serve almeno uno strato");
  }

  void ReadLoads(Model& m) {
    for (const toml::table* t : Tables(root_, "load")) {
      Known(*t, "[[load]]", {"x", "q", "qh", "kind", "favourable", "psi2", "category"});
      Load load;
      // A load the file does not say otherwise of is permanent and structural: the design
      // check then takes it as it stands.
      load.kind = LoadKind::G1;
      const auto [x1, x2] = Pair(Need(*t, "x"), "x");
      if (!(std::fabs(x1) <= kFarthestCoordinate && std::fabs(x2) <= kFarthestCoordinate))
        At(*t->get("x"),
           "x: coordinate oltre 1000 km dall'origine: nessuna sezione e' cosi' grande");
      const auto [q1, q2] = Pair(Need(*t, "q"), "q");
      Stress(*t->get("q"), "q", std::max(q1, q2), m.units);
      load.x1 = x1, load.x2 = x2, load.q1 = q1, load.q2 = q2;
      if (const toml::node* qh = t->get("qh")) {
        load.qh = Number(*qh, "qh");
        Stress(*qh, "qh", std::fabs(load.qh), m.units);
      }
      ReadKind(*t, load.kind, load.favourable);
      shares_.push_back(ReadPsi2(*t, load.kind));
      loadPlaces_.push_back(PlaceIn(Name(), t->source()));
      m.loads.push_back(load);
    }
  }

  // What the design check takes a load as: its action and whether it favours stability.
  void ReadKind(const toml::table& t, LoadKind& kind, bool& favourable) {
    if (const toml::node* node = t.get("kind")) {
      const std::string text = Text(*node, "kind");
      if (text == "G1")
        kind = LoadKind::G1;
      else if (text == "G2")
        kind = LoadKind::G2;
      else if (text == "Q")
        kind = LoadKind::Q;
      else
        At(*node, "kind: vale \"G1\", \"G2\" o \"Q\"");
    }
    if (const toml::node* node = t.get("favourable")) favourable = Flag(*node, "favourable");
  }

  void ReadLineLoads(Model& m) {
    for (const toml::table* t : Tables(root_, "line_load")) {
      Known(*t, "[[line_load]]", {"x", "force", "kind", "favourable", "psi2", "category"});
      LineLoad load;
      load.kind = LoadKind::G1;
      load.x = Number(Need(*t, "x"), "x");
      if (!(std::fabs(load.x) <= kFarthestCoordinate))
        At(*t->get("x"),
           "x: coordinate oltre 1000 km dall'origine: nessuna sezione e' cosi' grande");
      const auto [H, V] =
          Pair(Need(*t, "force", "[H, V], H verso x crescenti, V verso il basso"), "force");
      Stress(*t->get("force"), "force", std::max(std::fabs(H), std::fabs(V)), m.units);
      if (V < 0)
        At(*t->get("force"),
           "force: V e' positiva verso il basso; un tiro verso l'alto non e' un carico");
      load.H = H, load.V = V;
      ReadKind(*t, load.kind, load.favourable);
      lineShares_.push_back(ReadPsi2(*t, load.kind));
      m.lineLoads.push_back(load);
    }
  }

  void ReadCrack(Model& m) {
    const toml::node* node = root_.get("tension_crack");
    if (node == nullptr) return;
    const toml::table& t = Table(*node, "tension_crack");
    Known(t, "[tension_crack]", {"depth", "x", "water"});
    TensionCrack crack;
    if (const toml::node* depth = t.get("depth")) {
      crack.depth = Number(*depth, "depth");
      if (!(*crack.depth > 0))
        At(*depth, "depth: la profondita' della fessura deve essere positiva");
    }
    if (const toml::node* x = t.get("x")) {
      const auto [x1, x2] = Pair(*x, "x");
      if (!(x2 >= x1)) At(*x, "x: serve x1 <= x2");
      crack.x1 = x1;
      crack.x2 = x2;
    }
    if (const toml::node* water = t.get("water")) {
      crack.water = Number(*water, "water");
      if (!(crack.water >= 0 && crack.water <= 1))
        At(*water,
           "water: la frazione della profondita' piena d'acqua va da 0 (asciutta) a 1 (piena)");
    }
    m.crack = crack;
  }

  // One [[support]] table: its kind decides which keys it takes and which it needs.
  void ReadSupports(Model& m) {
    for (const toml::table* t : Tables(root_, "support")) {
      Support support;
      const char* kinds = "\"anchor\", \"nail\", \"geosynthetic\" o \"pile\"";
      const std::string kind = Text(Need(*t, "kind", kinds), "kind");
      const auto number = [&](std::string_view key, double& into) {
        if (const toml::node* node = t->get(key)) into = Number(*node, key);
      };
      const auto needed = [&](std::string_view key, double& into, std::string_view hint) {
        into = Number(Need(*t, key, hint), key);
      };
      const auto optional = [&](std::string_view key, std::optional<double>& into) {
        if (const toml::node* node = t->get(key)) into = Number(*node, key);
      };
      const auto head = [&]() {
        const auto [x, z] = Coordinates(Need(*t, "head", "[x, z] della testa sul terreno"), "head");
        support.head = {x, z};
      };
      if (kind == "anchor") {
        Known(*t, "[[support]] (anchor)",
              {"kind", "head", "angle", "free_length", "bond_length", "force", "spacing",
               "application", "direction", "permanent"});
        support.kind = SupportKind::Anchor;
        support.application = SupportApplication::Active;
        head();
        needed("angle", support.angle, "gradi sotto l'orizzontale");
        needed("free_length", support.freeLength, "lunghezza libera in m");
        needed("bond_length", support.bondLength, "lunghezza del bulbo in m");
        needed("force", support.force, "forza di un ancoraggio");
        needed("spacing", support.spacing, "interasse fra gli ancoraggi in m");
        if (const toml::node* permanent = t->get("permanent"))
          support.permanent = Flag(*permanent, "permanent");
      } else if (kind == "nail") {
        Known(*t, "[[support]] (nail)",
              {"kind", "head", "angle", "length", "tensile", "pullout", "head_capacity", "spacing",
               "application", "direction", "tensile_design", "pullout_design"});
        support.kind = SupportKind::Nail;
        head();
        needed("angle", support.angle, "gradi sotto l'orizzontale");
        needed("length", support.length, "lunghezza del chiodo in m");
        needed("tensile", support.tensile, "resistenza a trazione della barra");
        needed("pullout", support.pullout, "resistenza allo sfilamento per metro");
        needed("spacing", support.spacing, "interasse fra i chiodi in m");
        number("head_capacity", support.headCapacity);
        optional("tensile_design", support.tensileDesign);
        optional("pullout_design", support.pulloutDesign);
      } else if (kind == "geosynthetic") {
        Known(*t, "[[support]] (geosynthetic)",
              {"kind", "points", "tensile", "interface_phi", "adhesion", "application", "direction",
               "tensile_design"});
        support.kind = SupportKind::Geosynthetic;
        const toml::node& points = Need(*t, "points", "[[x1, z1], [x2, z2]]");
        const toml::array* pair = points.as_array();
        if (pair == nullptr || pair->size() != 2)
          At(points, "points: servono i due estremi, come [[0, 5], [20, 5]]");
        const auto [x1, z1] = Coordinates(*pair->get(0), "points");
        const auto [x2, z2] = Coordinates(*pair->get(1), "points");
        support.head = {x1, z1};
        support.end = {x2, z2};
        needed("tensile", support.tensile, "resistenza a trazione per metro");
        needed("interface_phi", support.interfacePhi, "angolo d'attrito terreno-geosintetico");
        number("adhesion", support.adhesion);
        optional("tensile_design", support.tensileDesign);
      } else if (kind == "pile") {
        Known(*t, "[[support]] (pile)",
              {"kind", "head", "angle", "length", "shear", "shear_design"});
        support.kind = SupportKind::Pile;
        head();
        support.angle = 90;
        number("angle", support.angle);
        needed("length", support.length, "lunghezza del palo in m");
        needed("shear", support.shear, "taglio per metro di sezione");
        optional("shear_design", support.shearDesign);
      } else {
        At(*t->get("kind"), std::string("kind: vale ") + kinds);
      }
      if (const toml::node* application = t->get("application")) {
        const std::string text = Text(*application, "application");
        if (text == "active")
          support.application = SupportApplication::Active;
        else if (text == "passive")
          support.application = SupportApplication::Passive;
        else
          At(*application,
             "application: vale \"active\" (forza data) o \"passive\" "
             "(divisa per k)");
      }
      if (const toml::node* direction = t->get("direction")) {
        const std::string text = Text(*direction, "direction");
        if (text == "axis")
          support.direction = SupportDirection::Axis;
        else if (text == "base")
          support.direction = SupportDirection::Base;
        else
          At(*direction,
             "direction: vale \"axis\" (lungo il rinforzo) o \"base\" "
             "(parallela alla base)");
      }
      m.supports.push_back(support);
    }
  }

  // A standard gives nails, sheets and piles no factor of their own: their design strengths
  // are the designer's, and the check does not go on without them.
  void RequireSupportDesign(const SectionCase& found) {
    if (!found.verification || found.verification->request.standard == design::Standard::None)
      return;
    const std::vector<const toml::table*> tables = Tables(root_, "support");
    for (std::size_t i = 0; i < found.model.supports.size() && i < tables.size(); ++i) {
      const Support& support = found.model.supports[i];
      const char* missing = nullptr;
      if (support.kind == SupportKind::Nail && !support.tensileDesign)
        missing = "tensile_design";
      else if (support.kind == SupportKind::Nail && !support.pulloutDesign)
        missing = "pullout_design";
      else if (support.kind == SupportKind::Geosynthetic && !support.tensileDesign)
        missing = "tensile_design";
      else if (support.kind == SupportKind::Pile && !support.shearDesign)
        missing = "shear_design";
      if (missing != nullptr)
        At(*tables[i], std::string("manca ") + missing +
                           ": la norma non da' un fattore per chiodi, geosintetici e pali; la "
                           "verifica di progetto vuole il valore di progetto della resistenza, "
                           "dato dal progettista");
    }
  }

  // A water line given as depths below the ground lies below the model's base: the slope
  // would be taken as dry, which errs on the unsafe side.
  void CheckWater(const Model& m) {
    if (m.water.kind != WaterKind::Line || !m.base) return;
    for (const Point& p : m.water.line)
      if (p.z >= *m.base) return;
    At(*root_.get("water"),
       "water: la linea piezometrica sta tutta sotto la base del modello "
       "(quota " +
           ShownValue(*m.base) +
           " m): forse profondita' invece "
           "di quote?");
  }

  // A layer's top above the ground makes the layers above it vanish there: along its whole
  // length it cannot be meant, in part it might.
  void CheckLayerTops(Model& m) {
    const std::vector<const toml::table*> tables = Tables(root_, "layer");
    for (std::size_t i = 1; i < m.layers.size() && i < tables.size(); ++i) {
      const Polyline& top = m.layers[i].top;
      if (top.empty()) continue;
      const double from = std::max(top.front().x, m.ground.front().x);
      const double to = std::min(top.back().x, m.ground.back().x);
      if (!(from < to)) continue;
      // Both lines are straight between these abscissae, and so is their difference.
      std::vector<double> xs{from, to};
      for (const Point& p : top)
        if (p.x > from && p.x < to) xs.push_back(p.x);
      for (const Point& p : m.ground)
        if (p.x > from && p.x < to) xs.push_back(p.x);
      std::sort(xs.begin(), xs.end());
      const auto above = [&](double x) { return HeightAt(top, x) - HeightAt(m.ground, x); };
      std::vector<std::pair<double, double>> spans;  // where the top stands above the ground
      constexpr double kTolerance = 1e-6;
      for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const double a = xs[k], b = xs[k + 1];
        const double da = above(a), db = above(b);
        if (da <= kTolerance && db <= kTolerance) continue;
        double start = a, end = b;
        if (da <= kTolerance) start = a + (b - a) * (kTolerance - da) / (db - da);
        if (db <= kTolerance) end = a + (b - a) * (da - kTolerance) / (da - db);
        if (!spans.empty() && std::abs(spans.back().second - start) < 1e-9)
          spans.back().second = end;
        else
          spans.emplace_back(start, end);
      }
      if (spans.empty()) continue;
      const toml::node& node = *tables[i]->get("top");
      std::string vanished;
      for (std::size_t k = 0; k < i; ++k)
        vanished += (vanished.empty() ? "\"" : ", \"") + m.soils[m.layers[k].soil].name + "\"";
      const std::string layer =
          "lo strato " + std::to_string(i + 1) + " (\"" + m.soils[m.layers[i].soil].name + "\")";
      if (spans.size() == 1 && spans.front().first <= from + 1e-9 &&
          spans.front().second >= to - 1e-9)
        At(node, "top: il tetto dello" + layer.substr(2) +
                     " sta tutto sopra il terreno: gli "
                     "strati sopra (" +
                     vanished + ") sparirebbero; forse una quota sbagliata?");
      std::string where;
      for (const auto& [a, b] : spans)
        where += (where.empty() ? "" : ", ") + std::string("da x = ") + FixedText(a, 2) +
                 " a x = " + FixedText(b, 2) + " m";
      warnings_.push_back(
          {"layer_above_ground", PlaceIn(Name(), node.source()) + "top: il tetto dello" +
                                     layer.substr(2) + " sta sopra il terreno " + where +
                                     ": li' gli strati sopra (" + vanished + ") spariscono"});
    }
  }

  // A strength of 1000 kPa or more in a soil is a rock's, or a value typed in N/m2.
  void StrengthInPascal(const toml::node& node, const std::string& key, double value,
                        UnitSystem units) {
    if (units == UnitSystem::KiloNewton && value >= kStrongestUsualSoil)
      warnings_.push_back({"strength_in_pascal", PlaceIn(Name(), node.source()) + key + ": " +
                                                     ShownValue(value) +
                                                     " kPa: forse un valore in N/m2 (" +
                                                     ShownValue(value / 1000) + " kPa)?"});
  }

  // The quasi-permanent share of a variable load, given or by its category of use.
  design::LoadShare ReadPsi2(const toml::table& t, LoadKind kind) {
    design::LoadShare share;
    const toml::node* psi2 = t.get("psi2");
    const toml::node* category = t.get("category");
    if ((psi2 || category) && kind != LoadKind::Q)
      At(psi2 ? *psi2 : *category, std::string(psi2 ? "psi2" : "category") +
                                       ": vale solo per un carico variabile (kind = \"Q\")");
    if (psi2 && category) At(*psi2, "psi2: dare psi2 o category, non entrambi");
    if (psi2) {
      share.psi2 = Number(*psi2, "psi2");
      if (!(*share.psi2 >= 0 && *share.psi2 <= 1)) At(*psi2, "psi2: va da 0 a 1");
    } else if (category) {
      const design::Psi2Category* found = design::Psi2CategoryFromKey(Text(*category, "category"));
      if (found == nullptr)
        At(*category, "category: vale " + design::Psi2CategoryKeys() +
                          " (NTC 2018, Tab. 2.5.I e Tab. 5.1.VI)");
      share.psi2 = found->psi2;
      share.category = std::string(found->key);
    }
    return share;
  }

  // The seismic combination of the NTC keeps psi2 Q of each variable load (2.5.3): without
  // psi2 the program would have to guess how much of the load is there in an earthquake.
  void RequirePsi2(SectionCase& found) {
    if (!found.verification) return;
    for (design::Combination& combination : found.verification->combinations)
      if (combination.kind != design::CombinationKind::Static) {
        combination.loadShares = shares_;
        combination.lineLoadShares = lineShares_;
      }
    if (!found.verification->request.seismic) return;
    for (const auto& [key, kinds, shares] :
         {std::tuple{"load", ModelKinds(found.model.loads), &shares_},
          std::tuple{"line_load", ModelKinds(found.model.lineLoads), &lineShares_}}) {
      const std::vector<const toml::table*> tables = Tables(root_, key);
      for (std::size_t i = 0; i < kinds.size() && i < tables.size(); ++i)
        if (kinds[i] == LoadKind::Q && !(*shares)[i].psi2)
          At(*tables[i],
             "carico variabile senza psi2: la combinazione sismica (NTC 2018, 2.5.3) "
             "prende psi2 Q; dare psi2 o category (\"A\" a \"H\", \"vento\", "
             "\"neve\" ...: NTC 2018, Tab. 2.5.I; \"traffico-ponti\": Tab. 5.1.VI)");
    }
  }

  template <typename Loads>
  static std::vector<LoadKind> ModelKinds(const Loads& loads) {
    std::vector<LoadKind> kinds;
    for (const auto& load : loads) kinds.push_back(load.kind);
    return kinds;
  }

  // The engine's own check, its refusal pointed at the text it came from.
  void Build(Model& m) {
    try {
      m = BuildModel(m);
    } catch (const ModelError& error) {
      const toml::node* node = nullptr;
      // The table of that index, or none: the dialogue's slope has no [[soil]] or [[layer]].
      const auto table = [&](const char* key) -> const toml::table* {
        const std::vector<const toml::table*> tables = Tables(root_, key);
        return error.index >= 0 && static_cast<std::size_t>(error.index) < tables.size()
                   ? tables[error.index]
                   : nullptr;
      };
      switch (error.part) {
        case ModelPart::Ground:
          node = root_.get("ground");
          break;
        case ModelPart::Base:
          node = root_.get("base");
          break;
        case ModelPart::Water:
          node = root_.get("water") ? root_.get("water") : root_.get("ru");
          if (node == nullptr) node = root_.get("gamma_w");
          break;
        case ModelPart::Seismic:
          node = root_.get("seismic");
          break;
        case ModelPart::Soil:
          node = table("soil");
          break;
        case ModelPart::Layer: {
          const toml::table* layer = table("layer");
          node = layer != nullptr && layer->get("top") ? layer->get("top") : layer;
          break;
        }
        case ModelPart::Load:
          node = table("load");
          break;
        case ModelPart::LineLoad:
          node = table("line_load");
          break;
        case ModelPart::Crack:
          node = root_.get("tension_crack");
          break;
        case ModelPart::InterSlice: {
          const toml::node* analysis = root_.get("analysis");
          const toml::table* t = analysis != nullptr ? analysis->as_table() : nullptr;
          if (t != nullptr) {
            const std::string what = error.what();
            node = what.rfind("fx_plateau", 0) == 0 && t->get("fx_plateau") ? t->get("fx_plateau")
                   : what.rfind("fx_ends", 0) == 0 && t->get("fx_ends")     ? t->get("fx_ends")
                                                                            : t->get("fx");
          }
          break;
        }
        case ModelPart::Support:
          node = table("support");
          break;
      }
      if (node != nullptr && error.vertex >= 0 && node->is_array() &&
          static_cast<std::size_t>(error.vertex) < node->as_array()->size())
        node = node->as_array()->get(error.vertex);
      if (node == nullptr) At(root_.source(), error.what());
      At(*node, error.what());
    }
  }

  void ReadSurfaces(SectionCase& found) {
    SlicedSurface sliced;
    for (const toml::table* t : Tables(root_, "surface")) {
      Known(*t, "[[surface]]", {"centre", "radius", "points"});
      Surface surface;
      if (const toml::node* points = t->get("points")) {
        if (t->get("centre") || t->get("radius"))
          At(*points,
             "points: una superficie e' un cerchio (centre, radius) o una poligonale (points), non "
             "entrambi");
        surface = PolylineSurface{Line(*points, "points")};
      } else {
        const auto [x, z] = Coordinates(Need(*t, "centre"), "centre");
        const double radius = Number(Need(*t, "radius"), "radius");
        if (!(radius > 0)) At(*t->get("radius"), "radius: deve essere positivo");
        if (!(radius <= kFarthestCoordinate))
          At(*t->get("radius"), "radius: oltre 1000 km: nessuna sezione e' cosi' grande");
        surface = Circle{{x, z}, radius};
      }
      const SlicingStatus status = SliceSurface(found.model, surface, found.slices, sliced);
      if (status != SlicingStatus::Sliced)
        At(*t, std::string("superficie: ") + SlicingReason(status));
      found.surfaces.push_back(surface);
      found.surfacePlaces.push_back(std::to_string(t->source().begin.line) + ":" +
                                    std::to_string(t->source().begin.column));
    }
    if (found.surfaces.empty() && surfacesRequired_)
      At(root_.source(), "manca [[surface]]: nessuna superficie da verificare");
  }

  void ReadAnalysis(SectionCase& found) {
    found.methods = DefaultMethods();
    const toml::node* node = root_.get("analysis");
    if (node == nullptr) return;
    const toml::table& t = Table(*node, "analysis");
    Known(t, "[analysis]", {"methods", "slices", "required", "fx", "fx_ends", "fx_plateau"});
    if (const toml::node* methods = t.get("methods")) {
      const toml::array* list = methods->as_array();
      if (list == nullptr || list->empty()) At(*methods, "methods: serve un elenco di metodi");
      found.methods.clear();
      for (const toml::node& item : *list) {
        const std::optional<Method> method = MethodFromKey(Text(item, "methods"));
        if (!method) At(item, "methods: metodo sconosciuto; valgono " + section::MethodKeyList());
        found.methods.push_back(*method);
      }
    }
    ReadInterSlice(t, found.model.fx);
    if (const toml::node* slices = t.get("slices")) {
      found.slices = static_cast<int>(Whole(*slices, "slices", 1, 10000));
    }
    if (const toml::node* required = t.get("required")) {
      found.required = Number(*required, "required");
      if (!(found.required > 0))
        At(*required, "required: il coefficiente richiesto deve essere positivo");
    }
  }

  // Morgenstern and Price's f(x): its shape and, for the clipped sine and the trapezoid, its
  // values at the ends (0.5 and 0.5 for the clipped sine, 0 and 0 for the trapezoid when not
  // given) and the trapezoid's top (from a quarter to three quarters of the mass).
  void ReadInterSlice(const toml::table& t, InterSliceFunction& fx) {
    if (const toml::node* shape = t.get("fx")) {
      const std::optional<FxShape> found = FxFromKey(Text(*shape, "fx"));
      if (!found)
        At(*shape, "fx: vale \"half-sine\", \"constant\", \"clipped-sine\" o \"trapezoid\"");
      fx.shape = *found;
    }
    const bool shaped = fx.shape == FxShape::ClippedSine || fx.shape == FxShape::Trapezoid;
    if (fx.shape == FxShape::ClippedSine) fx.ends[0] = fx.ends[1] = 0.5;
    if (const toml::node* ends = t.get("fx_ends")) {
      if (!shaped) At(*ends, "fx_ends: vale solo per fx = \"clipped-sine\" o \"trapezoid\"");
      std::tie(fx.ends[0], fx.ends[1]) = Pair(*ends, "fx_ends");
    }
    if (const toml::node* plateau = t.get("fx_plateau")) {
      if (fx.shape != FxShape::Trapezoid)
        At(*plateau, "fx_plateau: vale solo per fx = \"trapezoid\"");
      std::tie(fx.plateau[0], fx.plateau[1]) = Pair(*plateau, "fx_plateau");
    }
  }

  void ReadVerification(SectionCase& found, VerifiedSlope slope) {
    if (const toml::node* node = root_.get("verification"))
      found.verification = ReadVerificationTable(*node, Name(), found.required, slope);
  }

  // ---- the dialogue's slope ----

  // The value the dialogue holds after the number's shortest decimal text is typed.
  float Typed(const toml::node& node, const std::string& key) {
    const double value = Number(node, key);
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    const NumberEntry entry = ParseNumber(std::string_view(buffer, written.ptr - buffer));
    if (entry.verdict != EntryVerdict::Accepted)
      At(node, key + ": numero che il dialogo non accetta");
    return entry.value;
  }

  // The dialogue slices the circle with its own n and warns when a slice runs above the
  // ground; its k then means nothing, so the case is refused here, at the circle's table.
  void RefuseAboveGround(const toml::table& t, TrialCircle trial, const DialogueCircle& circle,
                         const SlopeGeometry& geometry) {
    trial.R = circle.R;
    SliceTable slices;
    try {
      FitCircle(trial, geometry);
      slices.n = circle.n;
      slices.dX = SliceWidth(trial, geometry, circle.n);
      for (float j = 1; j <= slices.n; j = NextNumber(j)) {
        BuildSliceColumn(slices, j, trial, geometry);
        if (SliceAboveGround(slices, j))
          At(t, "cerchio: il cerchio esce in aria nella striscia " +
                    std::to_string(static_cast<int>(j)) + ", come avverte il dialogo");
      }
    } catch (const Failure&) {
      At(t, "cerchio: il dialogo non sa tracciarne le strisce");
    }
  }

  void ReadDialogueSlope(SectionCase& found) {
    DialogueSlopeCase slope;
    slope.C = Typed(Need(root_, "C"), "C");
    slope.L = Typed(Need(root_, "L"), "L");
    if (!(slope.L > 0)) At(*root_.get("L"), "L: la lunghezza del pendio deve essere maggiore di 0");
    slope.H = Typed(Need(root_, "H"), "H");
    if (slope.H > kHighestSlope) At(*root_.get("H"), "H: dislivello max ammesso = 10 m");
    if (!(slope.H > 0))
      At(*root_.get("H"), "H: il dislivello del pendio deve essere maggiore di 0");
    slope.Yt = Typed(Need(root_, "Yt"), "Yt");
    if (!(slope.Yt >= kLightestSoilInNewton))
      At(*root_.get("Yt"),
         "Yt: il peso di volume del terreno va in N/m3 (18 kN/m3 = 18000 "
         "N/m3) e nessun terreno pesa meno di 1000 N/m3");
    slope.fPrime = Typed(Need(root_, "f"), "f");
    if (!(slope.fPrime >= 0 && slope.fPrime <= 60))
      At(*root_.get("f"), "f: l'angolo d'attrito va da 0 a 60 gradi");
    slope.c = Typed(Need(root_, "c"), "c");
    if (!(slope.c >= 0)) At(*root_.get("c"), "c: la coesione non puo' essere negativa");
    // The dialogue's C stands for kh in the cross-section the methods are given.
    if (!(std::fabs(slope.C) < 1))
      At(*root_.get("C"), "C: il coefficiente sismico va da -1 a 1 esclusi");
    SlopeGeometry geometry;
    geometry.L = slope.L;
    geometry.H = slope.H;
    double reach = slope.L;
    for (const toml::table* t : Tables(root_, "circle")) {
      Known(*t, "[[circle]]", {"b1", "b2", "R", "n"});
      DialogueCircle circle;
      circle.b1 = Typed(Need(*t, "b1"), "b1");
      circle.b2 = Typed(Need(*t, "b2"), "b2");
      circle.R = Typed(Need(*t, "R"), "R");
      if (const toml::node* n = t->get("n")) circle.n = Typed(*n, "n");
      if (circle.n < 1 || circle.n > kMostSlices || circle.n != std::floor(circle.n))
        At(t->get("n") ? *t->get("n") : static_cast<const toml::node&>(*t),
           "n: il numero delle strisce va da 1 a 6");
      TrialCircle trial;
      trial.b1 = circle.b1;
      trial.b2 = circle.b2;
      // The dialogue's own checked arithmetic stops on a circle too large for its numbers.
      try {
        MeasureChord(trial, geometry);
        if (!HasChord(trial)) At(*t, "cerchio: b1 + b2 + L = 0, nessuna corda");
        AddRadiusMargin(trial);
      } catch (const Failure&) {
        At(*t, "cerchio: il dialogo non sa tracciarne le strisce");
      }
      if (!RadiusAccepted(trial, circle.R)) At(*t->get("R"), "R: raggio non maggiore del minimo");
      RefuseAboveGround(*t, trial, circle, geometry);
      slope.circles.push_back(circle);
      reach = std::max({reach, static_cast<double>(circle.b1) + circle.R,
                        static_cast<double>(circle.b2) + circle.R});
    }
    if (slope.circles.empty() && surfacesRequired_)
      At(root_.source(), "manca [[circle]]: nessun cerchio da verificare");

    const InterSliceFunction fx = found.model.fx;
    found.model = DialogueSlopeModel(slope, 2 * reach, TextOr(root_, "description", ""));
    found.model.fx = fx;
    Build(found.model);
    for (const DialogueCircle& circle : slope.circles) {
      TrialCircle trial;
      trial.b1 = circle.b1;
      trial.b2 = circle.b2;
      trial.R = circle.R;
      MeasureChord(trial, geometry);
      AddRadiusMargin(trial);
      FitCircle(trial, geometry);
      found.surfaces.push_back(DialogueCircleSurface(trial, slope.H));
      found.surfacePlaces.push_back("");
    }
    found.dialogueSlope = slope;
    if (found.verification) {
      found.verification->caseKh = slope.C;
      found.verification->dialogueC = true;
    }
  }

  // ---- reading values ----

  // A point of the section, [x, z], within kFarthestCoordinate of the origin.
  std::pair<double, double> Coordinates(const toml::node& node, const std::string& key) {
    const auto [x, z] = Pair(node, key);
    if (!(std::fabs(x) <= kFarthestCoordinate && std::fabs(z) <= kFarthestCoordinate))
      At(node, key + ": coordinate oltre 1000 km dall'origine: nessuna sezione e' cosi' grande");
    return {x, z};
  }

  // A cohesion, a shear strength or a pressure, no greater than kGreatestStressInKiloPascal.
  double Stress(const toml::node& node, const std::string& key, double value, UnitSystem units) {
    const double greatest = kGreatestStressInKiloPascal * (units == UnitSystem::Newton ? 1000 : 1);
    if (value > greatest)
      At(node, key + ": oltre " + (units == UnitSystem::Newton ? "1e9 N/m2" : "1e6 kPa") +
                   ": nessun terreno e nessun carico sono cosi' grandi");
    return value;
  }

  Polyline Line(const toml::node& node, const std::string& key) {
    const toml::array* points = node.as_array();
    if (points == nullptr || points->size() < 2)
      At(node, key + ": serve una poligonale di almeno due punti, come [[0, 10], [20, 5]]");
    Polyline line;
    for (const toml::node& item : *points) {
      const auto [x, z] = Coordinates(item, key);
      if (!line.empty() && !(x > line.back().x))
        At(item, key + ": le ascisse devono crescere da un punto al successivo");
      line.push_back({x, z});
    }
    return line;
  }

  void Plausible(const toml::node& node, const std::string& key, double gamma, UnitSystem units) {
    if (units == UnitSystem::KiloNewton && gamma > kHeaviestInKiloNewton)
      At(node, key + ": " + ShortNumber(gamma) +
                   " kN/m3 e' un peso dell'unita' di volume in N/m3: scrivere units = \"N\" o "
                   "dare il valore in kN/m3");
    if (units == UnitSystem::KiloNewton && gamma > 0 && gamma < kLightestInNewton / 1000)
      At(node, key +
                   ": un peso dell'unita' di volume sotto 0.001 kN/m3 (1 N/m3) non e' di "
                   "un terreno");
    if (units == UnitSystem::Newton && gamma < kLightestInNewton)
      At(node, key +
                   ": un peso dell'unita' di volume sotto 1 N/m3 e' un valore in kN/m3: "
                   "scrivere units = \"kN\" o dare il valore in N/m3");
    if (!(gamma > 0)) At(node, key + ": deve essere positivo");
  }

  // A soil weighs from 5 to 40 kN/m3: outside it the number cannot be meant, and from 12 to
  // 25 kN/m3 it usually is; in between it is said, the designer may have a light fill or a
  // heavy rock in mind.
  void SoilWeight(const toml::node& node, const std::string& key, double gamma, UnitSystem units,
                  std::vector<CaseWarning>& warnings) {
    const double scale = units == UnitSystem::Newton ? 1000 : 1;
    const double kN = gamma / scale;
    if (!(kN >= kLightestSoil && kN <= kHeaviestSoil)) {
      std::string reason = key + ": " + ShownValue(gamma) + " " + UnitWeightUnit(units) +
                           " non e' il peso di un terreno (da 5 a 40 kN/m3)";
      if (units == UnitSystem::Newton && gamma >= kLightestSoil && gamma <= kHeaviestSoil)
        reason += ": e' un valore in kN/m3? scrivere units = \"kN\" o dare il valore in N/m3";
      At(node, reason);
    }
    if (kN < kUsualLightestSoil || kN > kUsualHeaviestSoil)
      warnings.push_back(
          {"unusual_unit_weight", PlaceIn(Name(), node.source()) + key + ": " + ShownValue(gamma) +
                                      " " + UnitWeightUnit(units) +
                                      " e' fuori dai pesi usuali dei terreni (da 12 a 25 kN/m3)"});
  }

  const toml::table& root_;
  bool surfacesRequired_ = true;
  std::vector<design::LoadShare> shares_;      // by load
  std::vector<design::LoadShare> lineShares_;  // by line load
  std::vector<CaseWarning> warnings_;
  std::vector<std::string> loadPlaces_;
};

}  // namespace

section::Model DialogueSlopeModel(const DialogueSlopeCase& slope, double reach,
                                  const std::string& description) {
  using namespace section;
  // The crest's edge at x = 0, the toe at x = L, the ground running on `reach` either side.
  Model m;
  m.units = UnitSystem::Newton;
  m.description = description;
  m.ground = {{-reach, slope.H}, {0, slope.H}, {slope.L, 0}, {slope.L + reach, 0}};
  m.gammaW = DefaultGammaW(m.units);
  m.soils = {{"terreno", slope.Yt, slope.Yt, Strength::Drained, slope.c, slope.fPrime}};
  m.layers = {{0, {}}};
  // The dialogue's C as a horizontal pseudo-static coefficient of the weight.
  m.seismic.kh = slope.C;
  return m;
}

section::Circle DialogueCircleSurface(const TrialCircle& fitted, float H) {
  // The dialogue's circle x^2 + y^2 + D x + E y = 0 has its origin at the entry point, b1
  // behind the crest's edge at the crest's level, and y downwards.
  const double D = fitted.D, E = fitted.E;
  return section::Circle{{-fitted.b1 - D / 2, H + E / 2}, std::sqrt(D * D + E * E) / 2};
}

SectionCase ReadSectionCaseText(const std::string& text, const std::string& name,
                                Surfaces surfaces) {
  return ReadSectionCaseTable(ParseCase(text, name), name, surfaces);
}

SectionCase ReadSectionCaseTable(const toml::table& root, const std::string& name,
                                 Surfaces surfaces) {
  return Reader(root, name, surfaces).Read();
}

SectionCase ReadSectionCaseFile(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(path, why);
  if (!text) throw CaseError(why);
  return ReadSectionCaseText(*text, path);
}

}  // namespace morv
