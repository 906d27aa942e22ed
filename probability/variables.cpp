#include "probability/variables.h"

#include <algorithm>
#include <cmath>

namespace morv::probability {

namespace {

using section::HeightAt;
using section::Point;
using section::Polyline;

// The pressure a load's variable scales: the one at x1, or at x2 where x1 has none.
double LoadReference(const section::Load& load) { return load.q1 != 0 ? load.q1 : load.q2; }

// The lower of two polylines at every x of either, with a vertex at each crossing; both are
// continued level beyond their ends.
Polyline LowerOf(const Polyline& first, const Polyline& second) {
  std::vector<double> xs;
  for (const Point& p : first) xs.push_back(p.x);
  for (const Point& p : second) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  Polyline lower;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double a = HeightAt(first, xs[i]), b = HeightAt(second, xs[i]);
    if (i > 0) {
      // Between two vertices both lines are straight: their difference changes sign once at
      // most, where it is zero.
      const double x0 = xs[i - 1];
      const double d0 = HeightAt(first, x0) - HeightAt(second, x0), d1 = a - b;
      if ((d0 < 0 && d1 > 0) || (d0 > 0 && d1 < 0)) {
        const double x = x0 + (xs[i] - x0) * d0 / (d0 - d1);
        if (x > x0 && x < xs[i]) lower.push_back({x, HeightAt(first, x)});
      }
    }
    lower.push_back({xs[i], std::min(a, b)});
  }
  return lower;
}

}  // namespace

double CaseValue(const section::Model& model, const Target& target) {
  switch (target.kind) {
    case TargetKind::Gamma:
      return model.soils[target.index].gamma;
    case TargetKind::Cohesion:
    case TargetKind::Cu:
      return model.soils[target.index].c;
    case TargetKind::Phi:
      return model.soils[target.index].phi;
    case TargetKind::CuGradient:
      return model.soils[target.index].cGradient;
    case TargetKind::WaterShift:
      return 0;
    case TargetKind::LoadQ:
      return LoadReference(model.loads[target.index]);
    case TargetKind::Kh:
      return model.seismic.kh;
  }
  return 0;
}

section::Model WithValues(const section::Model& model, const std::vector<RandomVariable>& variables,
                          const std::vector<double>& values) {
  section::Model sample = model;
  double shift = 0;
  for (std::size_t i = 0; i < variables.size(); ++i) {
    const Target& target = variables[i].target;
    const double value = values[i];
    switch (target.kind) {
      case TargetKind::Gamma: {
        section::Soil& soil = sample.soils[target.index];
        soil.gammaSat += value - soil.gamma;
        soil.gamma = value;
        break;
      }
      case TargetKind::Cohesion:
      case TargetKind::Cu:
        sample.soils[target.index].c = value;
        break;
      case TargetKind::Phi:
        sample.soils[target.index].phi = value;
        break;
      case TargetKind::CuGradient:
        sample.soils[target.index].cGradient = value;
        break;
      case TargetKind::WaterShift:
        shift += value;
        break;
      case TargetKind::LoadQ: {
        section::Load& load = sample.loads[target.index];
        const double reference = LoadReference(model.loads[target.index]);
        load.q1 = model.loads[target.index].q1 * value / reference;
        load.q2 = model.loads[target.index].q2 * value / reference;
        break;
      }
      case TargetKind::Kh:
        sample.seismic.kh = value;
        break;
    }
  }
  if (shift != 0 && sample.water.kind == section::WaterKind::Line) {
    Polyline shifted = sample.water.line;
    for (Point& p : shifted) p.z += shift;
    sample.water.line = model.ponded ? shifted : LowerOf(shifted, sample.ground);
  }
  return sample;
}

}  // namespace morv::probability
