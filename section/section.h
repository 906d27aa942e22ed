#pragma once

// The cross-section engine: a slope of layers, a water line, loads and a seismic action,
// analysed on given slip surfaces by the Ordinary, Bishop simplified, Spencer and
// Morgenstern-Price methods with as many slices as asked. It knows no screen and no file.
//
//   Model model = BuildModel(draft);                   // section/model.h; throws ModelError
//   SlicedSurface sliced;                               // reuse it for every surface
//   if (SliceSurface(model, Circle{{30, 22.5}, 20}, 50, sliced) == SlicingStatus::Sliced) {
//     MethodResult bishop = Solve(Method::Bishop, sliced);   // section/methods.h
//     if (bishop.k) ... *bishop.k, bishop.iterations, bishop.warnings ...
//   }
//
// Every result carries its method, its iterations, how it ended and the warnings of its
// slices, so that no output can show a k without them. Lengths are metres, angles degrees
// in the model and radians in the slices, forces per metre of depth in the model's units.

#include "section/methods.h"
#include "section/model.h"
#include "section/slices.h"
#include "section/surface.h"
