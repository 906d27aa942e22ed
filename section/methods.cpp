#include "section/methods.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace morv::section {

namespace {

// What every method needs of a slice in the sliding frame: the total vertical and horizontal
// actions, the moment they drive about the moment centre, and the arms of the base forces.
struct Arms {
  double D = 0;   // driving moment of weight, loads and seismic forces about the centre
  double R = 0;   // arm of the base shear S about the centre
  double f = 0;   // arm of the base normal N about the centre (0 on a circle)
  double Dp = 0;  // driving moment of the passive supports' forces, before division by k
};

// The driving moment about O of supports' forces applied on a slice's base.
double SupportMoment(const SupportLoad& load, const Point& O, int direction) {
  return direction * (load.V * O.x - load.Vx) + (load.H * O.z - load.Hz);
}

// The point moments are taken about: the moment centre where the slicing found one,
// otherwise a point high above the middle of the mass (full equilibrium holds about any).
Point MomentPoint(const SlicedSurface& sliced) {
  if (sliced.momentCentreKind != MomentCentreKind::None) return sliced.momentCentre;
  double top = -HUGE_VAL;
  for (const Slice& slice : sliced.slices) top = std::max(top, slice.zTop);
  return {0.5 * (sliced.xEntry + sliced.xExit), top + (sliced.xExit - sliced.xEntry)};
}

// The moment arms of one slice about O, counterclockwise positive in the frame where the
// mass slides towards increasing x', so that a driving moment is positive.
Arms ArmsOf(const Slice& s, const Point& O, int direction, bool onCircle, double radius) {
  const double toCentre = direction * (O.x - s.x);  // x'_O - x'_mid
  const double toCentreLoad = direction * (O.x - s.xLoad);
  Arms arms;
  // Weight and vertical seismic force at the mid-line, the loads where they act, the
  // horizontal seismic forces at the centroid and on the ground.
  // The water standing on the top where its pressure's resultant meets it, and the other
  // horizontal forces at their own levels.
  const double QvSoil = s.kv * s.W, QhSoil = s.kh * s.W;
  arms.D = (s.W + QvSoil) * toCentre + (s.P + (s.Qv - QvSoil)) * toCentreLoad +
           QhSoil * (O.z - s.zCentroid) + (s.Qh - QhSoil) * (O.z - s.zLoad) +
           s.Ww * direction * (O.x - s.xWw) + (s.H * O.z - s.Hz) +
           SupportMoment(s.active, O, direction);
  arms.Dp = SupportMoment(s.passive, O, direction);
  if (onCircle) {
    // The base's normal passes through the centre, its shear acts at the radius.
    arms.R = radius;
    arms.f = 0;
  } else {
    const double dx = -toCentre, dz = s.zBase - O.z;
    const double sine = s.sinAlpha, cosine = s.cosAlpha;
    arms.R = -(dx * sine + dz * cosine);
    arms.f = dx * cosine - dz * sine;
  }
  return arms;
}

// The vertical action on a slice: weight, loads, the vertical seismic force, the water
// standing on its top and the active supports.
double Vertical(const Slice& s) { return s.W + s.P + s.Qv + s.Ww + s.active.V; }

// The horizontal action on a slice in the sliding direction: the seismic force, the loads'
// horizontal parts, the water's thrusts and the active supports.
double Horizontal(const Slice& s) { return s.Qh + s.H + s.active.H; }

bool AnyPassive(const SlicedSurface& sliced) {
  for (const Slice& s : sliced.slices)
    if (s.passive.V != 0 || s.passive.H != 0) return true;
  return false;
}

// Moment equilibrium about the centre: the k that balances the resisting moment of the
// mobilised shear with the driving moment, given every slice's N'.
struct MomentSums {
  double resisting = 0;
  double driving = 0;
  double gross = 0;  // the driving terms summed without their signs
};
MomentSums SumMoments(const SlicedSurface& sliced, const std::vector<Arms>& arms,
                      const std::vector<SliceForces>& forces) {
  MomentSums sums;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    const double NPrime = forces[i].NPrime;
    const double N = NPrime + s.u * s.baseLength;
    sums.resisting += arms[i].R * (s.c * s.baseLength + NPrime * s.tanPhi);
    sums.driving += arms[i].D + arms[i].f * N;
    sums.gross += std::fabs(arms[i].D) + std::fabs(arms[i].f * N);
  }
  return sums;
}

// A net driving action of a few parts in a billion of the terms it is summed from is the
// sum's rounding, not a force: on a mass that lies level about its centre it would give a k
// of 1e16 from noise alone, and a verdict on it.
bool Drives(double driving, double gross) { return driving > 1e-9 * gross; }

void AddWarnings(const SlicedSurface& sliced, const SolveSettings& settings, bool withMAlpha,
                 bool withFaces, MethodResult& out) {
  // Tension below a part in a billion of the mass's weight is the march's rounding.
  double weight = 0;
  for (const Slice& s : sliced.slices) weight += s.W + s.P;
  const double noise = 1e-9 * weight;
  // A face's shear beyond its strength by less than a hundredth of a mean slice's weight
  // moves no verdict: it is the rounding of two small forces, most often on the faces near
  // the ends of a shallow mass, where both are nearly nil.
  const double faceTolerance = std::max(noise, 1e-2 * weight / sliced.slices.size());
  const std::size_t last = sliced.slices.size() - 1;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const SliceForces& forces = out.forces[i];
    const int slice = static_cast<int>(i);
    if (withMAlpha && forces.mAlpha < settings.lowMAlpha)
      out.warnings.push_back({slice, WarningKind::LowMAlpha, forces.mAlpha});
    if (forces.NPrime < 0)
      out.warnings.push_back({slice, WarningKind::NegativeNormal, forces.NPrime});
    // The last face is the toe, where E and X are what the iteration left over.
    if (!withFaces || i == last) continue;
    const Slice& s = sliced.slices[i];
    // Mohr-Coulomb on the face, unfactored: cohesion over its height and friction on the
    // effective normal force, none when the water's thrust exceeds E.
    const double strength = s.faceCohesion + std::max(0.0, forces.E - s.faceU) * s.faceTanPhi;
    if (std::fabs(forces.X) > strength * (1 + 1e-9) + faceTolerance)
      out.warnings.push_back({slice, WarningKind::FaceShear, forces.X, strength});
    if (forces.E < -noise) out.warnings.push_back({slice, WarningKind::Tension, forces.E});
  }
}

thread_local std::vector<Arms> armsScratch;

void PrepareArms(const SlicedSurface& sliced, const Point& O) {
  armsScratch.resize(sliced.slices.size());
  const bool onCircle = sliced.momentCentreKind == MomentCentreKind::CircleCentre;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i)
    armsScratch[i] = ArmsOf(sliced.slices[i], O, sliced.direction, onCircle, sliced.momentRadius);
}

// Ordinary: the base normal force from equilibrium across the base, interslice forces
// ignored.
void SolveOrdinary(const SlicedSurface& sliced, MethodResult& out) {
  out.forces.resize(sliced.slices.size());
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    // Forces normal to the base: N = (W + P + Qv + Ww) cos(alpha) - (Qh + H) sin(alpha).
    const double N = Vertical(s) * s.cosAlpha - Horizontal(s) * s.sinAlpha;
    out.forces[i] = {N - s.u * s.baseLength, 0, 1, 0, 0};
  }
  const MomentSums sums = SumMoments(sliced, armsScratch, out.forces);
  out.iterations = 1;
  if (!std::isfinite(sums.resisting) || !std::isfinite(sums.gross)) {
    out.ending = Ending::NotFinite;
    return;
  }
  if (!Drives(sums.driving, sums.gross)) {
    out.ending = Ending::NoDrivingForce;
    return;
  }
  if (!AnyPassive(sliced)) {
    if (sums.resisting < 0) {
      out.ending = Ending::NegativeResistance;
      return;
    }
    out.k = sums.resisting / sums.driving;
    return;
  }
  // The passive supports' forces are divided by k: their part N1 of each base's normal force
  // N = N0 + N1 / k, and their own moment. Moment equilibrium,
  //   (A0 + A1 / k) / k = driving + B1 / k,
  // with A0 the resisting moment without them, A1 = sum of R N1 tan(phi) and
  // B1 = sum of f N1 + their driving moment, is k^2 driving - (A0 - B1) k - A1 = 0.
  double A1 = 0, B1 = 0;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    const double N1 = s.passive.V * s.cosAlpha - s.passive.H * s.sinAlpha;
    A1 += armsScratch[i].R * N1 * s.tanPhi;
    B1 += armsScratch[i].f * N1 + armsScratch[i].Dp;
  }
  const double b = sums.resisting - B1;
  const double discriminant = b * b + 4 * sums.driving * A1;
  const double k = discriminant >= 0 ? (b + std::sqrt(discriminant)) / (2 * sums.driving) : -1;
  if (!(k > 0)) {
    out.ending = Ending::NegativeResistance;
    return;
  }
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    out.forces[i].NPrime += (s.passive.V * s.cosAlpha - s.passive.H * s.sinAlpha) / k;
  }
  out.k = k;
}

// Bishop's N' at the trial k, from the vertical equilibrium of the slice with the
// interslice shear forces ignored: N' m_alpha = W + P + Qv - u l cos(alpha) - c l sin(alpha)/k,
// with the passive supports' vertical force divided by k too.
void BishopNormals(const SlicedSurface& sliced, double k, std::vector<SliceForces>& forces) {
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    const double sine = s.sinAlpha, cosine = s.cosAlpha;
    const double mAlpha = cosine + sine * s.tanPhi / k;
    const double l = s.baseLength;
    forces[i].mAlpha = mAlpha;
    forces[i].NPrime =
        (Vertical(s) - s.u * l * cosine - (s.c * l * sine - s.passive.V) / k) / mAlpha;
  }
}

// What Bishop's iteration needs of each slice, gathered once so that an iteration is a few
// multiplications and one division per slice.
struct BishopTerms {
  double free;  // W + P + Qv - u l cos(alpha): N' m_alpha at an infinite k
  // c l sin(alpha) less the passive supports' vertical force: divided by k, what cohesion
  // takes from N' m_alpha and the supports give it.
  double cohesive;
  double sine, cosine, tanPhi;
  double resisting;  // R c l: the resisting moment of cohesion
  double arm;        // R tan(phi): the resisting moment of each unit of N'
  double D, f, ul;
};
thread_local std::vector<BishopTerms> bishopScratch;

void SolveBishop(const SlicedSurface& sliced, const SolveSettings& settings, double start,
                 MethodResult& out) {
  const std::vector<Slice>& slices = sliced.slices;
  bishopScratch.resize(slices.size());
  bool anyNormalArm = false;
  for (std::size_t i = 0; i < slices.size(); ++i) {
    const Slice& s = slices[i];
    const Arms& arms = armsScratch[i];
    const double l = s.baseLength;
    bishopScratch[i] = {Vertical(s) - s.u * l * s.cosAlpha,
                        s.c * l * s.sinAlpha - s.passive.V,
                        s.sinAlpha,
                        s.cosAlpha,
                        s.tanPhi,
                        arms.R * (s.c * l),
                        arms.R * s.tanPhi,
                        arms.D,
                        arms.f,
                        s.u * l};
    anyNormalArm = anyNormalArm || arms.f != 0;
  }
  double driving = 0, grossDriving = 0, passive = 0;
  for (const BishopTerms& t : bishopScratch) {
    driving += t.D;
    grossDriving += std::fabs(t.D);
  }
  // The passive supports' own moment, divided by k with the shear: it moves to the resisting
  // side as their moment against the sliding.
  for (std::size_t i = 0; i < slices.size(); ++i) passive -= armsScratch[i].Dp;
  out.forces.resize(slices.size());
  double k = start;
  for (int iteration = 1; iteration <= settings.maxIterations; ++iteration) {
    // Moment equilibrium about the centre with each N' from its slice's vertical equilibrium
    // at the trial k.
    const double inverse = 1 / k;
    double resisting = 0, normalMoment = 0, grossNormal = 0;
    for (const BishopTerms& t : bishopScratch) {
      const double NPrime =
          (t.free - t.cohesive * inverse) / (t.cosine + t.sine * t.tanPhi * inverse);
      resisting += t.resisting + t.arm * NPrime;
      if (anyNormalArm) {
        normalMoment += t.f * (NPrime + t.ul);
        grossNormal += std::fabs(t.f * (NPrime + t.ul));
      }
    }
    out.iterations = iteration;
    if (!std::isfinite(grossDriving + grossNormal)) {
      out.ending = Ending::NotFinite;
      return;
    }
    if (!Drives(driving + normalMoment, grossDriving + grossNormal)) {
      out.ending = Ending::NoDrivingForce;
      return;
    }
    resisting += passive;
    if (resisting < 0) {
      out.ending = Ending::NegativeResistance;
      return;
    }
    const double next = resisting / (driving + normalMoment);
    if (!std::isfinite(next) || !(next > 0)) {
      out.ending = Ending::Diverged;
      return;
    }
    const bool settled = std::fabs(next - k) < settings.tolerance;
    k = next;
    if (settled) {
      BishopNormals(sliced, k, out.forces);
      for (const SliceForces& forces : out.forces)
        if (!(forces.mAlpha > 0)) {
          out.ending = Ending::NonPositiveMAlpha;
          return;
        }
      out.k = k;
      return;
    }
  }
  out.ending = Ending::Capped;
}

// Janbu's simplified method: each N' from its slice's vertical equilibrium with no
// interslice shear, as Bishop's, and k from the horizontal equilibrium of the whole mass:
// sum of S cos(alpha) = sum of N sin(alpha) + Qh + H, with S = (c l + N' tan(phi)) / k.
void SolveJanbu(const SlicedSurface& sliced, const SolveSettings& settings, double start,
                MethodResult& out) {
  const std::vector<Slice>& slices = sliced.slices;
  out.forces.resize(slices.size());
  // The passive supports' horizontal force is divided by k with the shear: against the
  // sliding, it resists.
  double passive = 0;
  for (const Slice& s : slices) passive -= s.passive.H;
  double k = start;
  for (int iteration = 1; iteration <= settings.maxIterations; ++iteration) {
    BishopNormals(sliced, k, out.forces);
    double resisting = passive, driving = 0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
      const Slice& s = slices[i];
      const double NPrime = out.forces[i].NPrime, l = s.baseLength;
      resisting += (s.c * l + NPrime * s.tanPhi) * s.cosAlpha;
      driving += (NPrime + s.u * l) * s.sinAlpha + Horizontal(s);
    }
    out.iterations = iteration;
    if (!(driving > 0)) {
      out.ending = Ending::NoDrivingForce;
      return;
    }
    const double next = resisting / driving;
    if (!std::isfinite(next) || !(next > 0)) {
      out.ending = Ending::Diverged;
      return;
    }
    const bool settled = std::fabs(next - k) < settings.tolerance;
    k = next;
    if (settled) {
      BishopNormals(sliced, k, out.forces);
      out.k = k;
      return;
    }
  }
  out.ending = Ending::Capped;
}

// Janbu's correction factor for the interslice shear his simplified method leaves out:
// f0 = 1 + b1 (d/L - 1.4 (d/L)^2), with d the greatest depth of the bases' middles below the
// chord L from the surface's upper end to its toe, and b1 by the strength the bases have.
void JanbuCorrection(const SlicedSurface& sliced, MethodResult& out) {
  const Point a{sliced.xEntry, sliced.zEntry}, b{sliced.xExit, sliced.zExit};
  const double L = std::hypot(b.x - a.x, b.z - a.z);
  double d = 0;
  bool cohesion = false, friction = false;
  for (const Slice& s : sliced.slices) {
    // The distance below the chord, measured square to it.
    const double below = ((b.x - a.x) * (s.zBase - a.z) - (b.z - a.z) * (s.x - a.x)) / L;
    d = std::max(d, -below);
    cohesion = cohesion || s.c > 0;
    friction = friction || s.tanPhi > 0;
  }
  out.b1 = cohesion && !friction ? 0.69 : friction && !cohesion ? 0.31 : 0.50;
  out.d = d;
  out.L = L;
  const double ratio = d / L;
  out.f0 = 1 + out.b1 * (ratio - 1.4 * ratio * ratio);
}

// One pass of the full-equilibrium methods at a trial (k, lambda): each slice's N from its
// vertical and horizontal equilibrium with X = lambda f(x) E, marching from the upper end to
// the toe. What is left over is the normal force E on the last face, which must vanish, and
// the moment about O of every external and base force, which must vanish too. The march also
// keeps the smallest m_alpha of the slices: cos(alpha - theta) + sin(alpha - theta) tan(phi)/k,
// with theta the inclination of the interslice force the slice's equations solve for. It is
// Bishop's m_alpha turned by theta, and N grows without bound as it reaches zero.
struct Residual {
  double force = 0;
  double moment = 0;
  double mAlpha = HUGE_VAL;  // the smallest of the slices
};

Residual March(const SlicedSurface& sliced, const std::vector<double>& fFaces, double k,
               double lambda, std::vector<SliceForces>* forces) {
  double EL = 0, XL = 0, moment = 0, smallest = HUGE_VAL;
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    const double sine = s.sinAlpha, cosine = s.cosAlpha;
    const double l = s.baseLength;
    // S = A + B N: the mobilised shear, Mohr-Coulomb divided by k.
    const double A = (s.c * l - s.u * l * s.tanPhi) / k, B = s.tanPhi / k;
    const double lambdaF = lambda * fFaces[i + 1];
    // The external actions, the passive supports' forces divided by k.
    const double vertical = Vertical(s) + s.passive.V / k;
    const double horizontal = Horizontal(s) + s.passive.H / k;
    // Vertical: N cos(alpha) + S sin(alpha) + X_R - X_L = W + P + Qv.
    // Horizontal: E_R = E_L + Qh + H + N sin(alpha) - S cos(alpha), and X_R = lambda f_R E_R.
    const double denominator = cosine + B * sine + lambdaF * (sine - B * cosine);
    // The denominator is m_alpha divided by cos(theta), with tan(theta) = lambda f_R.
    const double mAlpha = denominator / std::sqrt(1 + lambdaF * lambdaF);
    smallest = std::min(smallest, mAlpha);
    const double N =
        (vertical + XL - A * sine - lambdaF * (EL + horizontal - A * cosine)) / denominator;
    const double S = A + B * N;
    const double ER = EL + horizontal + N * sine - S * cosine;
    const double XR = lambdaF * ER;
    const Arms& arms = armsScratch[i];
    // Moments about O: the driving actions, the base normal and the resisting shear.
    moment += arms.D + arms.Dp / k + arms.f * N - arms.R * S;
    if (forces != nullptr) {
      SliceForces& out = (*forces)[i];
      out.NPrime = N - s.u * l;
      out.S = S;
      out.mAlpha = mAlpha;
      out.E = ER;
      out.X = XR;
    }
    EL = ER;
    XL = XR;
  }
  return {EL, moment, smallest};
}

thread_local std::vector<double> facesScratch;

// How one Newton run from a starting (k, lambda) ended.
struct NewtonRun {
  Ending ending = Ending::Diverged;
  double k = 0, lambda = 0;
  double mAlpha = 0;  // the smallest m_alpha at the root
  int iterations = 0;
};

// Newton's method on (k, lambda), the Jacobian by differences, each step shortened until it
// lowers the residual without taking any slice's m_alpha through zero: beyond that pole N
// changes sign, and a root found on its far side balances forces no soil can carry.
template <typename ResidualOf>
NewtonRun Newton(const ResidualOf& residual, double k, double lambda, int maxIterations,
                 double tolerance) {
  const auto size = [](const Residual& r) { return std::hypot(r.force, r.moment); };
  const auto admissible = [&](double trialK, const Residual& r) {
    return trialK > 0 && r.mAlpha > 0 && std::isfinite(size(r));
  };
  NewtonRun run;
  Residual r = residual(k, lambda);
  // A start beyond the pole is moved to the admissible side by raising k, which raises
  // every m_alpha of a frictional base.
  for (int raise = 0; raise < 20 && !admissible(k, r); ++raise) r = residual(k *= 1.25, lambda);
  if (!admissible(k, r)) return run;
  for (int iteration = 1; iteration <= maxIterations; ++iteration) {
    run.iterations = iteration;
    const double hk = 1e-7 * std::max(1.0, std::fabs(k)), hl = 1e-7;
    const Residual rk = residual(k + hk, lambda), rl = residual(k, lambda + hl);
    const double a = (rk.force - r.force) / hk, b = (rl.force - r.force) / hl;
    const double c = (rk.moment - r.moment) / hk, d = (rl.moment - r.moment) / hl;
    const double determinant = a * d - b * c;
    if (!std::isfinite(determinant) || determinant == 0) return run;
    const double dk = -(d * r.force - b * r.moment) / determinant;
    const double dl = -(-c * r.force + a * r.moment) / determinant;
    double step = 1;
    Residual trial;
    bool accepted = false;
    for (int halving = 0; halving < 30 && !accepted; ++halving) {
      trial = residual(k + step * dk, lambda + step * dl);
      accepted = admissible(k + step * dk, trial) && size(trial) < size(r);
      if (!accepted) step *= 0.5;
    }
    if (!accepted) return run;
    k += step * dk;
    lambda += step * dl;
    r = trial;
    if (std::fabs(step * dk) < tolerance && std::fabs(step * dl) < tolerance && size(r) < 1e-6) {
      run = {Ending::Converged, k, lambda, r.mAlpha, iteration};
      return run;
    }
  }
  run.ending = Ending::Capped;
  return run;
}

void SolveFullEquilibrium(Method method, const SlicedSurface& sliced, const SolveSettings& settings,
                          double start, MethodResult& out) {
  const std::vector<Slice>& slices = sliced.slices;
  // f(x) on every face, from the upper end (fraction 0) to the toe (fraction 1).
  facesScratch.resize(slices.size() + 1);
  const double span = sliced.xExit - sliced.xEntry;
  for (std::size_t i = 0; i <= slices.size(); ++i) {
    const double x = i < slices.size() ? (sliced.direction > 0 ? slices[i].xLeft : slices[i].xRight)
                                       : (sliced.direction > 0 ? sliced.xExit : sliced.xEntry);
    const double fraction =
        sliced.direction > 0 ? (x - sliced.xEntry) / span : (sliced.xExit - x) / span;
    facesScratch[i] = method == Method::MorgensternPrice ? sliced.fx.At(fraction) : 1;
  }
  // The residuals in proportion: the force by the total weight, the moment by the weight
  // times the mass's width.
  double weight = 0;
  for (const Slice& s : slices) weight += Vertical(s) + std::fabs(Horizontal(s));
  const double forceScale = weight > 0 ? weight : 1;
  const double momentScale = forceScale * span;
  // The actions along the bases that drive the mass, the rounding of a sum set apart as for
  // the moment methods: where nothing drives, Newton would converge on noise.
  double drivingForce = 0, grossForce = 0;
  for (const Slice& s : slices) {
    drivingForce += Vertical(s) * s.sinAlpha + Horizontal(s) * s.cosAlpha;
    grossForce += std::fabs(Vertical(s) * s.sinAlpha) + std::fabs(Horizontal(s) * s.cosAlpha);
  }
  if (!std::isfinite(grossForce)) {
    out.ending = Ending::NotFinite;
    return;
  }
  if (!Drives(std::fabs(drivingForce), grossForce)) {
    out.ending = Ending::NoDrivingForce;
    return;
  }
  const auto residual = [&](double k, double lambda) {
    Residual r = March(sliced, facesScratch, k, lambda, nullptr);
    r.force /= forceScale;
    r.moment /= momentScale;
    return r;
  };

  // From Bishop's k with no interslice shear first. A root where some slice's m_alpha is
  // nearly zero is not the mass's equilibrium but that slice's singularity: both residuals
  // change sign there whatever the mass does, so the root moves with the slice count and
  // lies on the unsafe side. It is set aside and Newton tried again from steeper interslice
  // forces, either way; when every start ends so, k is not found.
  constexpr double kStarts[] = {0, 0.25, -0.25, 0.5, 1.0};
  bool inadmissible = false;
  Ending last = Ending::Diverged;
  out.iterations = 0;
  for (const double lambda : kStarts) {
    const NewtonRun run =
        Newton(residual, start, lambda, settings.maxIterations, settings.tolerance);
    out.iterations += run.iterations;
    last = run.ending;
    if (run.ending != Ending::Converged) continue;
    if (run.mAlpha < settings.inadmissibleMAlpha) {
      inadmissible = true;
      continue;
    }
    out.forces.resize(slices.size());
    March(sliced, facesScratch, run.k, run.lambda, &out.forces);
    out.k = run.k;
    out.lambda = run.lambda;
    if (method == Method::Spencer) out.thetaDegrees = std::atan(run.lambda) * 180 / M_PI;
    return;
  }
  out.ending = inadmissible ? Ending::Inadmissible : last;
}

}  // namespace

void Solve(Method method, const SlicedSurface& sliced, MethodResult& out,
           const SolveSettings& settings) {
  out.method = method;
  out.k.reset();
  out.iterations = 0;
  out.ending = Ending::Converged;
  out.warnings.clear();
  out.lambda.reset();
  out.thetaDegrees.reset();
  out.momentCentre.reset();
  out.f0.reset();
  out.fx = sliced.fx;
  out.b1 = out.d = out.L = 0;
  out.forces.clear();
  if (sliced.slices.empty()) {
    out.ending = Ending::NoDrivingForce;
    return;
  }
  const bool byMoments = MethodBalances(method) == Balances::Moments;
  const bool janbu = MethodBalances(method) == Balances::Forces;
  if (byMoments && sliced.momentCentreKind == MomentCentreKind::None) {
    out.ending = Ending::NoMomentCentre;
    return;
  }
  PrepareArms(sliced, MomentPoint(sliced));
  if (byMoments) out.momentCentre = sliced.momentCentre;
  if (method == Method::Ordinary) {
    SolveOrdinary(sliced, out);
  } else {
    // Bishop starts from the Ordinary k, the full-equilibrium methods from Bishop's.
    // Scratch results that keep their room from one surface to the next.
    thread_local MethodResult first, bishop;
    first.k.reset();
    SolveOrdinary(sliced, first);
    double start = first.k.value_or(1);
    if (method != Method::Bishop && !janbu && sliced.momentCentreKind != MomentCentreKind::None) {
      bishop.k.reset();
      SolveBishop(sliced, settings, start, bishop);
      if (bishop.k) start = *bishop.k;
      PrepareArms(sliced, MomentPoint(sliced));
    }
    if (!(start > 0)) start = 1;
    if (method == Method::Bishop)
      SolveBishop(sliced, settings, start, out);
    else if (janbu)
      SolveJanbu(sliced, settings, start, out);
    else
      SolveFullEquilibrium(method, sliced, settings, start, out);
  }
  // Whatever a method's own checks, no k leaves the engine that is not a finite, non-negative
  // factor of safety.
  if (out.k && !std::isfinite(*out.k))
    out.ending = Ending::NotFinite;
  else if (out.k && *out.k < 0)
    out.ending = Ending::NegativeResistance;
  if (out.ending == Ending::NotFinite || out.ending == Ending::NegativeResistance) out.k.reset();
  if (!out.k) {
    out.forces.clear();
    return;
  }
  if (method == Method::JanbuCorrected) {
    JanbuCorrection(sliced, out);
    out.k = *out.k * *out.f0;
  }
  // Shear forces of the methods without interslice forces, at the k found.
  if (byMoments || janbu)
    for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
      const Slice& s = sliced.slices[i];
      out.forces[i].S = (s.c * s.baseLength + out.forces[i].NPrime * s.tanPhi) / *out.k;
    }
  AddWarnings(sliced, settings, method != Method::Ordinary, !byMoments && sliced.facesMeasured,
              out);
}

MethodResult Solve(Method method, const SlicedSurface& sliced, const SolveSettings& settings) {
  MethodResult out;
  Solve(method, sliced, out, settings);
  return out;
}

// The rows of kMethods stand in the order of Method, so that EntryOf is an index.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(kMethods); ++i)
    if (static_cast<std::size_t>(kMethods[i].method) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "kMethods must list the methods in the order of Method");

std::string_view MethodKey(Method method) { return EntryOf(method).key; }

std::string_view MethodTitle(Method method) { return EntryOf(method).title; }

std::string MethodTitle(Method method, const InterSliceFunction& fx) {
  if (method != Method::MorgensternPrice || fx.shape == FxShape::HalfSine)
    return std::string(MethodTitle(method));
  return "Morgenstern-Price, " + FxTitle(fx);
}

std::string ResultTitle(const MethodResult& result) {
  return MethodTitle(result.method, result.fx);
}

std::optional<Method> MethodFromKey(std::string_view key) {
  for (const MethodEntry& entry : kMethods)
    if (entry.key == key) return entry.method;
  return std::nullopt;
}

std::vector<Method> DefaultMethods() {
  std::vector<Method> methods;
  for (const MethodEntry& entry : kMethods)
    if (entry.byDefault) methods.push_back(entry.method);
  return methods;
}

std::string MethodKeyList() {
  std::string list;
  for (const MethodEntry& entry : kMethods)
    list += (list.empty() ? "\"" : ", \"") + std::string(entry.key) + "\"";
  return list;
}

double InterSliceFunction::At(double t) const {
  switch (shape) {
    case FxShape::HalfSine:
      return std::sin(M_PI * t);
    case FxShape::Constant:
      return 1;
    case FxShape::ClippedSine: {
      // The arc of the sine between the angles where it equals the two ends' values.
      const double from = std::asin(ends[0]), to = M_PI - std::asin(ends[1]);
      return std::sin(from + (to - from) * t);
    }
    case FxShape::Trapezoid:
      if (t < plateau[0]) return ends[0] + (1 - ends[0]) * t / plateau[0];
      if (t > plateau[1]) return ends[1] + (1 - ends[1]) * (1 - t) / (1 - plateau[1]);
      return 1;
  }
  return 1;
}

std::string_view FxKey(FxShape shape) {
  switch (shape) {
    case FxShape::HalfSine:
      return "half-sine";
    case FxShape::Constant:
      return "constant";
    case FxShape::ClippedSine:
      return "clipped-sine";
    case FxShape::Trapezoid:
      return "trapezoid";
  }
  return "";
}

std::optional<FxShape> FxFromKey(std::string_view key) {
  for (const FxShape shape :
       {FxShape::HalfSine, FxShape::Constant, FxShape::ClippedSine, FxShape::Trapezoid})
    if (FxKey(shape) == key) return shape;
  return std::nullopt;
}

std::string FxTitle(const InterSliceFunction& fx) {
  const auto number = [](double value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
  };
  switch (fx.shape) {
    case FxShape::HalfSine:
      return "f(x) semisinusoide";
    case FxShape::Constant:
      return "f(x) costante";
    case FxShape::ClippedSine:
      return "f(x) sinusoide troncata " + number(fx.ends[0]) + "/" + number(fx.ends[1]);
    case FxShape::Trapezoid:
      return "f(x) trapezio " + number(fx.ends[0]) + "/" + number(fx.plateau[0]) + "-" +
             number(fx.plateau[1]) + "/" + number(fx.ends[1]);
  }
  return "";
}

std::string_view WarningKey(WarningKind kind) {
  switch (kind) {
    case WarningKind::LowMAlpha:
      return "m_alpha";
    case WarningKind::NegativeNormal:
      return "negative_normal";
    case WarningKind::FaceShear:
      return "face_shear";
    case WarningKind::Tension:
      return "tension";
  }
  return "";
}

std::string_view WarningShort(WarningKind kind) {
  switch (kind) {
    case WarningKind::LowMAlpha:
      return "m_alpha < 0.2";
    case WarningKind::NegativeNormal:
      return "N' < 0";
    case WarningKind::FaceShear:
      return "X oltre la resistenza della faccia";
    case WarningKind::Tension:
      return "E < 0 (trazione)";
  }
  return "";
}

std::string_view EndingText(Ending ending) {
  switch (ending) {
    case Ending::Converged:
      return "convergenza";
    case Ending::Capped:
      return "nessuna convergenza entro il massimo delle iterazioni";
    case Ending::Diverged:
      return "nessuna convergenza: l'iterazione esce dai valori fisici";
    case Ending::NoDrivingForce:
      return "nessuna forza che spinga la massa a scivolare";
    case Ending::NoMomentCentre:
      return "superficie diritta: nessun centro per i momenti";
    case Ending::Inadmissible:
      return "nessuna soluzione ammissibile: l'equilibrio si regge solo su una striscia con "
             "m_alpha quasi nullo";
    case Ending::NegativeResistance:
      return "resistenza negativa: la pressione interstiziale supera la tensione normale, "
             "nessun coefficiente di sicurezza";
    case Ending::NonPositiveMAlpha:
      return "nessuna soluzione ammissibile: m_alpha negativo o nullo su una base, dove N' "
             "non ha senso";
    case Ending::NotFinite:
      return "i valori del caso escono dal campo dei numeri: nessun k finito";
  }
  return "";
}

}  // namespace morv::section
