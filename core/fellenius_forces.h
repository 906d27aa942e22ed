#pragma once

// The forces of the circular method, as a plain function over its tables.

#include "core/circular_tables.h"

namespace morv {

enum class CoefficientOutcome {
  Computed,
  // The driving forces add up to 0, so the quotient has no value; k is left as it was.
  NoDrivingForce,
};

// i, Fs and Fr of slices 1 to n, both sums and k, with the seismic coefficient C.
CoefficientOutcome ComputeForces(SliceTable& slices, const TrialCircle& circle, float C);

}  // namespace morv
