#pragma once

// The cross-section: ground, layers of soil, water, loads and the seismic action, as plain
// data. A model is filled in by its reader and then passed once through BuildModel, which
// refuses what cannot be analysed and prepares what every slicing needs; nothing downstream
// checks it again.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace morv::section {

// A point of the section: x to the right, z upwards, both in metres.
struct Point {
  double x = 0;
  double z = 0;
};

// A polyline with x strictly increasing from one vertex to the next.
using Polyline = std::vector<Point>;

// The forces of a case are in kN (unit weights in kN/m3, pressures in kPa) or in N (N/m3 and
// N/m2, as the dialogue types them). Lengths are metres and angles degrees in both.
enum class UnitSystem { KiloNewton, Newton };

// The shear strength of a soil: drained (c', phi') or undrained (cu, phi = 0).
enum class Strength { Drained, Undrained };

// A level and the cohesion (c' or cu) there, one row of a soil's table of strength by level.
struct LevelStrength {
  double z = 0;
  double c = 0;
};

struct Soil {
  std::string name;
  double gamma = 0;     // unit weight above the water line
  double gammaSat = 0;  // unit weight below the water line
  Strength strength = Strength::Drained;
  double c = 0;    // effective cohesion, or the undrained strength cu
  double phi = 0;  // effective friction angle, degrees; 0 when undrained
  // The cohesion may grow with depth: by cGradient per metre below cDatum, or below the top of
  // each layer of this soil where no datum is given (c above them), or as a table of levels
  // strictly increasing, interpolated linearly and continued level beyond its ends. A table
  // takes the place of c and the gradient.
  double cGradient = 0;
  std::optional<double> cDatum = std::nullopt;
  std::vector<LevelStrength> cTable = {};
};

// The cohesion of a soil at level z, in a layer whose top (clipped to the ground) stands at
// layerTop where z is measured.
double GrowingCohesionAt(const Soil& soil, double z, double layerTop);
inline double CohesionAt(const Soil& soil, double z, double layerTop) {
  // Most soils have one cohesion: slicing asks for it at every base.
  if (soil.cTable.empty() && soil.cGradient == 0) return soil.c;
  return GrowingCohesionAt(soil, z, layerTop);
}
// The integral of that cohesion over the levels from lower to upper (upper >= lower).
double GrowingCohesionOver(const Soil& soil, double lower, double upper, double layerTop);
inline double CohesionOver(const Soil& soil, double lower, double upper, double layerTop) {
  if (soil.cTable.empty() && soil.cGradient == 0)
    return upper > lower ? soil.c * (upper - lower) : 0;
  return GrowingCohesionOver(soil, lower, upper, layerTop);
}
// The soil with every value of its cohesion divided by `factor`, as the design check factors
// c' and cu.
Soil WithCohesionDividedBy(Soil soil, double factor);

// A layer and the soil it is made of. The first layer reaches up to the ground whatever its
// top; a point below the ground belongs to the last listed layer whose top is above it.
// Beyond its ends a top continues level.
struct Layer {
  int soil = 0;  // index into Model::soils
  Polyline top;  // empty: the ground
};

// The actions of the design check; an analysis takes every load as it stands.
enum class LoadKind { G1, G2, Q };

// A vertical pressure on the ground over [x1, x2], varying linearly from q1 to q2, and a
// uniform horizontal pressure qh over the same strip, positive towards increasing x.
struct Load {
  double x1 = 0, x2 = 0;
  double q1 = 0, q2 = 0;
  LoadKind kind = LoadKind::Q;
  bool favourable = false;  // for the design check's partial factors
  double qh = 0;
};

// A force per metre applied at the ground's point above x: H horizontal, positive towards
// increasing x, and V vertical, positive downwards.
struct LineLoad {
  double x = 0;
  double H = 0, V = 0;
  LoadKind kind = LoadKind::Q;
  bool favourable = false;
};

// A vertical tension crack at the upper end of each sliding mass that meets the ground within
// [x1, x2]: the surface ends at the crack's base, the crack's face carries no strength, and
// the water standing in it (the fraction `water` of its depth) pushes the mass towards its
// toe. Without a depth, the depth where the active pressure of a cohesive soil vanishes,
// z0 = 2 c / (gamma sqrt(Ka)), of the soil at the ground in the middle of the range; without
// a range, the crest: the ground between its first and last vertex at its highest level.
struct TensionCrack {
  std::optional<double> depth;
  std::optional<double> x1, x2;
  double water = 0;
};

// A support in the slope, per metre of section: anchors and nails spaced `spacing` apart
// normal to the section, a geosynthetic sheet and a row of piles.
enum class SupportKind { Anchor, Nail, Geosynthetic, Pile };
// An active support's force is given, as a load, whatever the factor of safety; a passive
// one is mobilised with the soil, and is divided by k like the soil's strength.
enum class SupportApplication { Active, Passive };
// Along the support's own line, or parallel to the base of the slice it crosses, against the
// sliding.
enum class SupportDirection { Axis, Base };

struct Support {
  SupportKind kind = SupportKind::Nail;
  // Anchors, nails and piles: the head, on the ground, and the angle below the horizontal,
  // in degrees, pointing into the slope. A geosynthetic runs from `head` to `end`.
  Point head;
  Point end;
  double angle = 0;
  double freeLength = 0, bondLength = 0;  // anchor
  double force = 0;                       // anchor: the force of one anchor
  double length = 0;                      // nail and pile
  // Nail: the bar's strength; geosynthetic: its strength per metre of width.
  double tensile = 0;
  double pullout = 0;       // nail: the bond's strength per metre of its length
  double headCapacity = 0;  // nail: what its head plate adds to the pullout inside the mass
  double shear = 0;         // pile: the shear the row carries per metre of section
  double interfacePhi = 0;  // geosynthetic: the soil's friction on it, degrees
  double adhesion = 0;      // geosynthetic: the soil's adhesion on it
  double spacing = 1;       // anchors and nails: between neighbours, normal to the section
  SupportApplication application = SupportApplication::Passive;
  SupportDirection direction = SupportDirection::Axis;
  // For the design check: whether an anchor is permanent (else temporary), and the design
  // strengths the case gives where the standard has no factor of its own.
  bool permanent = true;
  std::optional<double> tensileDesign, pulloutDesign, shearDesign;
  // Prepared by BuildModel: the support's unit direction from its head into the slope (for a
  // geosynthetic, from head to end) and its length.
  double dx = 0, dz = 0, span = 0;
};

enum class WaterKind {
  Dry,
  Line,  // u = gamma_w * (z_line - z) where positive; above the ground, water standing on it
  Ru,    // u = ru * (vertical stress of the soil above)
};

struct Water {
  WaterKind kind = WaterKind::Dry;
  Polyline line;  // the piezometric line; beyond its ends it continues level
  double ru = 0;
};

// The pseudo-static seismic action: kh * W horizontal, in each surface's sliding direction,
// and kv * W vertical, downwards when positive.
struct Seismic {
  double kh = 0;
  double kv = 0;
  bool loadsTakeIt = false;  // the loads' pressures take kh and kv too
};

// The shape of Morgenstern and Price's interslice function over the mass, from its upper end
// (fraction 0) to its toe (fraction 1).
enum class FxShape {
  HalfSine,     // sin(pi t)
  Constant,     // 1
  ClippedSine,  // a sine rising from `ends[0]` at the upper end to 1 and down to `ends[1]`
  Trapezoid,    // linear from `ends[0]` to 1 at `plateau[0]`, 1 to `plateau[1]`, down to ends[1]
};
struct InterSliceFunction {
  FxShape shape = FxShape::HalfSine;
  double ends[2] = {0, 0};           // in [0, 1): at the upper end and at the toe
  double plateau[2] = {0.25, 0.75};  // the trapezoid's top, 0 <= plateau[0] <= plateau[1] <= 1
  double At(double fraction) const;
};
// The model of one cross-section. Fill in the public fields and pass it to BuildModel.
struct Model {
  std::string description;
  UnitSystem units = UnitSystem::KiloNewton;
  Polyline ground;
  std::optional<double> base;  // no surface may go below it
  double gammaW = 9.81;        // unit weight of water in the case's units
  Water water;
  Seismic seismic;
  std::vector<Soil> soils;
  std::vector<Layer> layers;  // from the top down; at least one
  std::vector<Load> loads;
  std::vector<LineLoad> lineLoads;
  std::optional<TensionCrack> crack;
  // Morgenstern and Price's interslice function, the analysis' choice; the model carries it so
  // that every command and the design check analyse with the same one. The constant method's
  // is always 1.
  InterSliceFunction fx;
  std::vector<Support> supports;

  // Prepared by BuildModel: every abscissa where the ground, a layer top, the water line or a
  // load has a vertex, an end or a crossing with another of them, sorted and without repeats.
  // Slice edges fall on each of them.
  std::vector<double> breaks;
  std::vector<double> tanPhi;  // of each soil, 0 when undrained
  // The tension crack's depth and range as analysed, with the depth's origin stated.
  double crackDepth = 0;
  double crackX1 = 0, crackX2 = 0;
  bool crackDepthDefault = false;  // the depth is z0 of the soil at the crest
  bool ponded = false;             // the water line stands above the ground somewhere
  bool built = false;
};

// The part of a model a fault lies in, so that a reader can point at its own text.
enum class ModelPart {
  Ground,
  Base,
  Water,
  Seismic,
  Soil,
  Layer,
  Load,
  LineLoad,
  Crack,
  InterSlice,  // the analysis' interslice function
  Support,
};

// Why a model cannot be analysed, in Italian, with the part and the index of the soil, layer
// or load (0 for the others) and of the vertex when it lies in one (-1 otherwise).
class ModelError : public std::runtime_error {
 public:
  ModelError(ModelPart part, int index, int vertex, const std::string& reason)
      : std::runtime_error(reason), part(part), index(index), vertex(vertex) {}
  ModelPart part;
  int index;
  int vertex;
};

// Checks the model and prepares it: throws ModelError for ground with fewer than two
// vertices or not increasing in x, a top or water line not increasing in x, a layer naming
// no soil, a soil with phi outside 0 to 60 degrees or a negative gamma or c, a table of
// cohesion whose levels do not strictly increase, a load with x2 <= x1 or a negative
// pressure, a line load off the ground, an ru outside [0, 1), a crack whose depth is not
// positive or reaches below the base, whose range leaves the ground or whose water is
// outside 0 to 1, a support with a length, force or strength not positive where it needs one,
// an angle outside 0 to 90 degrees or a head off the ground.
Model BuildModel(Model model);

// The height of a polyline at x, continued level beyond its ends.
double HeightAt(const Polyline& line, double x);

// "kN" or "N", and the units of a force, a unit weight and a pressure in that system.
const char* UnitsName(UnitSystem units);
const char* ForceUnit(UnitSystem units);       // "kN/m" or "N/m": forces per metre of depth
const char* UnitWeightUnit(UnitSystem units);  // "kN/m3" or "N/m3"
const char* PressureUnit(UnitSystem units);    // "kPa" or "N/m2"
// The unit weight of water by default: 9.81 kN/m3 or 9810 N/m3.
double DefaultGammaW(UnitSystem units);

}  // namespace morv::section
