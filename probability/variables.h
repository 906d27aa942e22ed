#pragma once

// What a random variable of a probabilistic analysis stands for in the cross-section, and a
// sample's values put into a copy of the case's model.

#include <string>
#include <vector>

#include "probability/distribution.h"
#include "section/model.h"

namespace morv::probability {

enum class TargetKind {
  Gamma,       // a soil's unit weight; gamma_sat keeps its difference from it
  Cohesion,    // a drained soil's c'
  Phi,         // a drained soil's phi', degrees
  Cu,          // an undrained soil's cu
  CuGradient,  // how much an undrained soil's cu grows per metre of depth
  WaterShift,  // metres the whole water line moves up (down when negative)
  LoadQ,       // a load's pressure; a varying load keeps the ratio of its two ends
  Kh,          // the horizontal seismic coefficient
};

struct Target {
  TargetKind kind = TargetKind::Cu;
  int index = 0;  // of the soil or the load; 0 for the others
};

struct RandomVariable {
  std::string name;  // as the case names it: "soil.argilla.cu", "water.shift", "load.1.q"
  Target target;
  Distribution distribution;
};

// The value the case itself gives the target (0 for the water's shift): a variable's mean when
// the case gives none.
double CaseValue(const section::Model& model, const Target& target);

// The model with each variable at its value, not yet built. A shifted water line is lowered to
// the ground wherever it would rise above it, since groundwater that rises to the face seeps out
// of it rather than standing on it; only where the case itself has water standing on the
// ground (a pond, a reservoir at the toe) is the whole line moved as it is.
section::Model WithValues(const section::Model& model, const std::vector<RandomVariable>& variables,
                          const std::vector<double>& values);

}  // namespace morv::probability
