#pragma once

// The supports of a model placed on one sliced surface: where each crosses the surface, the
// force it gives there by its kind, and that force on the slice whose base it crosses.

#include "section/slices.h"

namespace morv::section {

// The vertical effective stress at a point of the section, for the pullout of a geosynthetic.
class EffectiveStress {
 public:
  template <typename Function>
  explicit EffectiveStress(const Function& function)
      : context_(&function), call_([](const void* context, double x, double z) {
          return (*static_cast<const Function*>(context))(x, z);
        }) {}
  double operator()(double x, double z) const { return call_(context_, x, z); }

 private:
  const void* context_;
  double (*call_)(const void*, double, double);
};

// Fills out.supports and every slice's active and passive support loads. The slices must be
// in their sliding order, with their final alpha.
void ApplySupports(const Model& model, const Surface& surface, const EffectiveStress& stress,
                   SlicedSurface& out);

}  // namespace morv::section
