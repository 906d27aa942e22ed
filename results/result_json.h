#pragma once

// The one vocabulary of the results, for every command's JSON and CSV: a surface, a slice, a
// method on a surface and its verdict have the same keys in `morv check` and `morv search`,
// listed once in the README.
//
//   surface  {"type": "circle", "centre": [x, z], "radius": r} or
//            {"type": "polyline", "points": [[x, z], ...]}
//   slice    slice (from 1), x, width, alpha (degrees), W, u, soil, N_prime, S, and E, X for
//            the methods that balance both forces and moments
//   method   method, k, verdict, iterations, ending, slice_count, slice_count_requested,
//            warnings, warning_counts, lambda, theta, moment_centre, slices
//
// The CSV's columns are the slice's keys after the surface's type, the method, its slice
// count and its k, in the case's units.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "section/section.h"

namespace morv {

nlohmann::ordered_json SurfaceJson(const section::Surface& surface);

// A method's verdict against the factor the case requires: "verificata", "non verificata",
// or null where the method gave no k.
nlohmann::ordered_json VerdictJson(const std::optional<double>& k, double required);

// One method on one sliced surface, with its slices. `requestedSlices` is the count the case
// asked for, which edges on every vertex and crossing may have raised.
nlohmann::ordered_json MethodJson(const section::Model& model, const section::SlicedSurface& sliced,
                                  const section::MethodResult& result, int requestedSlices,
                                  double required);

// The header row of every slices CSV, and the rows of one method on one sliced surface.
std::string SlicesCsvHeader();
std::string SlicesCsvRows(const section::Model& model, const section::Surface& surface,
                          const section::SlicedSurface& sliced,
                          const section::MethodResult& result);

}  // namespace morv
