#pragma once

// The slices of one surface through a model. Slicing is a function from (model, surface,
// requested count) to the slices; it allocates nothing once the output has grown to size, so
// a search can reuse one SlicedSurface for every surface it tries.

#include <vector>

#include "section/model.h"
#include "section/surface.h"

namespace morv::section {

struct SupportLoad {
  double V = 0, H = 0, Vx = 0, Hz = 0;
};

// One vertical slice. Every force is per metre of depth, in the model's units. Angles are in
// radians and horizontal components are positive in the sliding direction, so the methods
// never ask which way the slope faces.
struct Slice {
  double xLeft = 0, xRight = 0;  // edges, in the section's own x
  double x = 0;                  // mid-line
  double width = 0;
  double zTop = 0;   // ground at the mid-line
  double zBase = 0;  // middle of the base
  // Base angle: positive where the base descends in the sliding direction. The methods use
  // only its sine and cosine, taken from the geometry; Alpha() gives the angle for display.
  double sinAlpha = 0, cosAlpha = 1;
  double baseLength = 0;  // width / cos(alpha)
  double W = 0;           // weight of the soil of every layer crossed
  double zCentroid = 0;   // level of the weight's centroid, where kh*W and kv*W act
  double u = 0;           // pore-water pressure at the middle of the base
  int soil = 0;           // soil of the base (index into Model::soils)
  double c = 0;           // strength of the base soil at the base's middle: c' or cu
  double tanPhi = 0;      // tan(phi') of the base soil; 0 when undrained
  double P = 0;           // vertical force of the loads on the top (strips and line loads)
  double xLoad = 0;       // where P acts, on the ground
  double zLoad = 0;       // the ground's level there
  // The weight of the water standing on the slice's top and where it acts: the vertical part
  // of the water's pressure on the submerged ground.
  double Ww = 0;
  double xWw = 0;
  // The horizontal forces on the slice other than the seismic ones, in the sliding direction:
  // the loads' horizontal parts, the water's pressure on a submerged top and the water in a
  // tension crack. Hz is the sum of each of them times the level where it acts, so that
  // their moment about a point at level z0 is H z0 - Hz.
  double H = 0;
  double Hz = 0;
  double kh = 0, kv = 0;  // the seismic coefficients this slice takes
  double Qh = 0;          // horizontal seismic force on soil and loads, in the sliding direction
  double Qv = 0;          // vertical seismic force on soil and loads, downwards when positive
  // The forces of the supports that cross this slice's base, where they cross it: active
  // ones as given, passive ones to be divided by k. V is downwards and H in the sliding
  // direction when positive; Vx sums each V times its abscissa in the section's own x, and Hz
  // each H times its level, so that their moment about O is direction (V O.x - Vx) + H O.z - Hz.
  SupportLoad active, passive;
  // The face on the slice's toe side, shared with the next slice (all 0 on the last one),
  // from the surface up to the ground: its height, the sum of c' (or cu) times the thickness
  // of each layer it crosses, the mean tan(phi') weighted by those thicknesses, and the
  // thrust of the pore water on it. What the face can carry in shear is
  // faceCohesion + (E - faceU) tan(phi'), E the total interslice normal force.
  double faceHeight = 0;
  double faceCohesion = 0;
  double faceTanPhi = 0;
  double faceU = 0;

  double Alpha() const;
};

// The point about which Ordinary and Bishop take moments, and where it comes from.
enum class MomentCentreKind {
  CircleCentre,    // the surface's own centre
  EndsAndDeepest,  // the circle through a polyline's two ends and its deepest point
  None,            // a polyline straight from end to end: no such circle
};

// What limits a support's force on a surface.
enum class SupportLimit {
  NotCrossed,     // the surface does not cross the support: it lies wholly in or out of the mass
  BondNotBeyond,  // an anchor whose bond does not lie wholly beyond the surface
  Force,          // an anchor's own force
  Tensile,        // the bar's or the sheet's strength
  PulloutBeyond,  // the pullout of the length beyond the surface
  PulloutInside,  // the pullout of the length inside the mass (plus a nail's head)
  Shear,          // a pile's shear
};

// One support on one surface: where it crosses the surface, its force per metre of section
// and that force's direction in the section's own frame (a unit vector).
struct SupportAction {
  int support = 0;  // index into Model::supports
  int slice = -1;   // the slice whose base it crosses, -1 when not crossed
  Point at;
  double force = 0;
  double ux = 0, uz = 0;
  double lengthInside = 0, lengthBeyond = 0;
  SupportLimit limit = SupportLimit::NotCrossed;
};

struct SlicedSurface {
  std::vector<Slice> slices;     // from the upper end of the sliding mass to its toe
  int direction = 1;             // +1 when the mass slides towards increasing x, -1 otherwise
  double xEntry = 0, xExit = 0;  // where the surface meets the ground, xEntry < xExit
  MomentCentreKind momentCentreKind = MomentCentreKind::CircleCentre;
  Point momentCentre;
  double momentRadius = 0;  // radius of the circle about whose centre moments are taken
  // Whether the slices' face fields were measured: only the full-equilibrium methods check
  // the interslice forces against them, so a search by moments may skip them.
  bool facesMeasured = false;
  // The surface's level at xEntry and xExit: the ends of the chord below the mass.
  double zEntry = 0, zExit = 0;
  InterSliceFunction fx;  // the model's, for Morgenstern-Price
  // The tension crack this surface ends at, when the model has one and the surface's upper
  // end meets the ground within its range: where it stands, its depth (less than the model's
  // where the range ends first), the water's thrust on its face and the level of that thrust.
  bool cracked = false;
  double xCrack = 0, crackDepth = 0, crackThrust = 0, zCrackThrust = 0;
  // One for each of the model's supports, in its order.
  std::vector<SupportAction> supports;
};

// Whether slicing measures the interslice faces (Slice::faceHeight and the rest). They cost
// a column of soil per edge; Ordinary and Bishop never look at them.
enum class Faces { Measured, Skipped };

// The Italian words for what limits a support's force: "forza dell'ancoraggio", ...
const char* SupportLimitText(SupportLimit limit);

// Why a surface gives no slices.
enum class SlicingStatus {
  Sliced,
  NotTwoMeetings,  // the surface does not meet the ground exactly twice
  EmptyMass,       // no soil above the surface between its meetings with the ground
  BelowBase,       // the surface goes below the model's base
  OutsideGround,   // the sliding mass reaches beyond the ground's ends
  InvalidSurface,  // a radius not positive, a polyline with fewer than two vertices or not
                   // increasing in x
};

// No slice is narrower than a twentieth of an equal slice's width, or of a fiftieth of the
// mass's where fewer slices are asked: an edge of the model or the surface that falls closer
// than that to another edge merges with it, so that a surface ending a hair from a ground
// vertex gets no sliver, whose forces would be noise.
inline double NarrowestSlice(double massWidth, int count) {
  return massWidth / (20.0 * (count > 50 ? count : 50));
}

// Cuts the sliding mass into `count` slices of equal width, then adds edges at every break of
// the model, every vertex of the surface and every crossing of the surface with a layer top or
// the water line, merging any two closer than NarrowestSlice. `model` must have
// come from BuildModel; count is at least 1.
SlicingStatus SliceSurface(const Model& model, const Surface& surface, int count,
                           SlicedSurface& out, Faces faces = Faces::Measured);

// The lowest level of the surface between its meetings with the ground at xEntry and xExit:
// the bottom of a circle whose centre lies between them, else the lower of its ends; the
// lowest vertex or end of a polyline.
double LowestLevel(const Surface& surface, double xEntry, double xExit);

// The Italian reason for a status other than Sliced.
const char* SlicingReason(SlicingStatus status);

}  // namespace morv::section
