#pragma once

// The engine's section, surfaces and slices as the plain data the drawings take
// (drawing/drawing_data.h). Written inline, so that whoever draws a cross-section, the tests
// of the drawings among them, needs only the engine and this header.

#include <variant>

#include "drawing/drawing_data.h"
#include "section/section.h"

namespace morv {

inline PlanLine PlanOf(const section::Polyline& line) {
  PlanLine plan;
  plan.reserve(line.size());
  for (const section::Point& p : line) plan.push_back({p.x, p.z});
  return plan;
}

inline PlanPoint PlanOf(const section::Point& point) { return {point.x, point.z}; }

inline SectionPlan PlanOf(const section::Model& model) {
  SectionPlan plan;
  plan.description = model.description;
  plan.ground = PlanOf(model.ground);
  plan.base = model.base;
  plan.breaks = model.breaks;
  for (const section::Layer& layer : model.layers)
    plan.layers.push_back({model.soils[layer.soil].name, PlanOf(layer.top)});
  if (model.water.kind == section::WaterKind::Line) plan.water = PlanOf(model.water.line);
  for (const section::Load& load : model.loads)
    plan.loads.push_back({load.x1, load.x2, load.q1, load.q2});
  plan.built = model.built;
  return plan;
}

inline PlanSurface PlanOf(const section::Surface& surface) {
  PlanSurface plan;
  if (const auto* circle = std::get_if<section::Circle>(&surface)) {
    plan.centre = PlanOf(circle->centre);
    plan.radius = circle->radius;
    return plan;
  }
  plan.circle = false;
  plan.points = PlanOf(std::get<section::PolylineSurface>(surface).points);
  return plan;
}

inline PlanSlices PlanOf(const section::SlicedSurface& sliced) {
  PlanSlices plan;
  plan.xEntry = sliced.xEntry;
  plan.xExit = sliced.xExit;
  for (const section::Slice& s : sliced.slices) plan.slices.push_back({s.xLeft, s.xRight, s.x, s.zBase});
  return plan;
}

}  // namespace morv
