#include "section/supports.h"

#include <algorithm>
#include <cmath>

namespace morv::section {

namespace {

double LowerArcAt(const Circle& circle, double x) {
  const double dx = x - circle.centre.x;
  return circle.centre.z - std::sqrt(std::max(0.0, circle.radius * circle.radius - dx * dx));
}

double SurfaceAt(const Surface& surface, double x) {
  if (const Circle* circle = std::get_if<Circle>(&surface)) return LowerArcAt(*circle, x);
  return HeightAt(std::get<PolylineSurface>(surface).points, x);
}

// The first point, from the support's start, where it crosses the slip surface between the
// mass's ends, as the distance along the support; a negative value when it crosses nowhere.
double FirstCrossing(const Support& support, const Surface& surface, double xEntry, double xExit) {
  const Point a = support.head;
  const double dx = support.dx, dz = support.dz, span = support.span;
  double best = -1;
  const auto consider = [&](double t) {
    if (!(t >= 0 && t <= span)) return;
    const double x = a.x + t * dx;
    if (x < xEntry || x > xExit) return;
    if (best < 0 || t < best) best = t;
  };
  if (const Circle* circle = std::get_if<Circle>(&surface)) {
    // |a + t d - centre|^2 = R^2, on the arc below the centre, which is the slip surface.
    const double px = a.x - circle->centre.x, pz = a.z - circle->centre.z;
    const double b = px * dx + pz * dz;
    const double c = px * px + pz * pz - circle->radius * circle->radius;
    const double discriminant = b * b - c;
    if (discriminant < 0) return -1;
    const double root = std::sqrt(discriminant);
    for (const double t : {-b - root, -b + root})
      if (a.z + t * dz <= circle->centre.z) consider(t);
    return best;
  }
  const Polyline& points = std::get<PolylineSurface>(surface).points;
  for (std::size_t j = 0; j + 1 < points.size(); ++j) {
    const Point& p = points[j];
    const double ex = points[j + 1].x - p.x, ez = points[j + 1].z - p.z;
    // a + t d = p + s e, for t along the support and s in [0, 1] along the segment.
    const double determinant = ex * dz - ez * dx;
    if (determinant == 0) continue;
    const double rx = p.x - a.x, rz = p.z - a.z;
    const double t = (ex * rz - ez * rx) / determinant;
    const double s = (dx * rz - dz * rx) / determinant;
    if (s >= 0 && s <= 1) consider(t);
  }
  return best;
}

// Whether a point lies inside the sliding mass: between its ends, under the ground and over
// the surface.
bool InsideMass(const Model& model, const Surface& surface, const SlicedSurface& sliced,
                const Point& p) {
  return p.x > sliced.xEntry && p.x < sliced.xExit && p.z < HeightAt(model.ground, p.x) &&
         p.z > SurfaceAt(surface, p.x);
}

SupportAction Place(const Model& model, const Surface& surface, const EffectiveStress& stress,
                    const SlicedSurface& sliced, int index) {
  const Support& support = model.supports[index];
  SupportAction action;
  action.support = index;
  const double t = FirstCrossing(support, surface, sliced.xEntry, sliced.xExit);
  if (t < 0) return action;
  const auto along = [&](double distance) {
    return Point{support.head.x + distance * support.dx, support.head.z + distance * support.dz};
  };
  action.at = along(t);
  // The side of the crossing that lies in the mass; the force pulls the mass towards the
  // other side, where the support holds in stable ground.
  const bool headInside = InsideMass(model, surface, sliced, along(0.5 * t));
  const bool endInside = InsideMass(model, surface, sliced, along(0.5 * (t + support.span)));
  if (headInside == endInside) return action;
  action.lengthInside = headInside ? t : support.span - t;
  action.lengthBeyond = support.span - action.lengthInside;
  const double sense = headInside ? 1 : -1;
  action.ux = sense * support.dx;
  action.uz = sense * support.dz;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& slice = sliced.slices[i];
    if (action.at.x >= slice.xLeft && action.at.x <= slice.xRight) {
      action.slice = static_cast<int>(i);
      break;
    }
  }
  if (action.slice < 0) return action;

  const auto least = [&](double value, SupportLimit limit) {
    if (value < action.force) {
      action.force = value;
      action.limit = limit;
    }
  };
  switch (support.kind) {
    case SupportKind::Anchor:
      // Its force holds only while the whole bond lies beyond the surface.
      if (headInside && action.lengthInside <= support.freeLength * (1 + 1e-12)) {
        action.force = support.force / support.spacing;
        action.limit = SupportLimit::Force;
      } else {
        action.limit = SupportLimit::BondNotBeyond;
      }
      break;
    case SupportKind::Nail: {
      action.force = support.tensile;
      action.limit = SupportLimit::Tensile;
      least(support.pullout * action.lengthBeyond, SupportLimit::PulloutBeyond);
      least(support.pullout * action.lengthInside + (headInside ? support.headCapacity : 0),
            SupportLimit::PulloutInside);
      action.force /= support.spacing;
      break;
    }
    case SupportKind::Geosynthetic: {
      // Both faces of the sheet take the soil's friction on the vertical effective stress at
      // the middle of each side's length, and its adhesion.
      const double tanDelta = std::tan(support.interfacePhi * M_PI / 180);
      const auto pullout = [&](double from, double to) {
        const Point middle = along(0.5 * (from + to));
        const double sigma = std::max(0.0, stress(middle.x, middle.z));
        return 2 * (to - from) * (sigma * tanDelta + support.adhesion);
      };
      const double first = pullout(0, t), second = pullout(t, support.span);
      action.force = support.tensile;
      action.limit = SupportLimit::Tensile;
      least(headInside ? second : first, SupportLimit::PulloutBeyond);
      least(headInside ? first : second, SupportLimit::PulloutInside);
      break;
    }
    case SupportKind::Pile:
      action.force = support.shear;
      action.limit = SupportLimit::Shear;
      break;
  }
  const Slice& slice = sliced.slices[action.slice];
  if (support.kind == SupportKind::Pile || support.direction == SupportDirection::Base) {
    // Parallel to the base, against the sliding.
    action.ux = -sliced.direction * slice.cosAlpha;
    action.uz = slice.sinAlpha;
  }
  return action;
}

}  // namespace

void ApplySupports(const Model& model, const Surface& surface, const EffectiveStress& stress,
                   SlicedSurface& out) {
  out.supports.resize(model.supports.size());
  for (std::size_t i = 0; i < model.supports.size(); ++i) {
    SupportAction& action = out.supports[i];
    action = Place(model, surface, stress, out, static_cast<int>(i));
    if (action.slice < 0 || !(action.force > 0)) continue;
    Slice& slice = out.slices[action.slice];
    SupportLoad& load =
        model.supports[i].application == SupportApplication::Active ? slice.active : slice.passive;
    // In the sliding frame: V downwards, H in the sliding direction.
    const double V = -action.force * action.uz;
    const double H = out.direction * action.force * action.ux;
    load.V += V;
    load.H += H;
    load.Vx += V * action.at.x;
    load.Hz += H * action.at.z;
  }
}

const char* SupportLimitText(SupportLimit limit) {
  switch (limit) {
    case SupportLimit::NotCrossed:
      return "non attraversa la superficie";
    case SupportLimit::BondNotBeyond:
      return "bulbo non tutto oltre la superficie";
    case SupportLimit::Force:
      return "forza dell'ancoraggio";
    case SupportLimit::Tensile:
      return "resistenza a trazione";
    case SupportLimit::PulloutBeyond:
      return "sfilamento oltre la superficie";
    case SupportLimit::PulloutInside:
      return "sfilamento nella massa";
    case SupportLimit::Shear:
      return "taglio del palo";
  }
  return "";
}

}  // namespace morv::section
