#pragma once

// The trial slip surfaces: a circle, or a polyline from ground to ground.

#include <variant>

#include "section/model.h"

namespace morv::section {

struct Circle {
  Point centre;
  double radius = 0;
};

// Its vertices with x strictly increasing; it may start and end above the ground, and the
// sliding mass is where it runs below the ground.
struct PolylineSurface {
  Polyline points;
};

using Surface = std::variant<Circle, PolylineSurface>;

}  // namespace morv::section
