#pragma once

// What a surface and a method add to their k where the ground has more than soil and water
// below it: the tension crack the surface ends at, Janbu's correction factor and the interslice
// function of Morgenstern-Price, said the same way by `morv check` and `morv search`, in text
// and in JSON.

#include <nlohmann/json.hpp>
#include <string>

#include "section/section.h"

namespace morv {

// "fessura di trazione a x = 12.34 m, profonda 2.50 m (z0 del terreno al ciglio), acqua per
// meta' della profondita': spinta 7.66 kN/m a z = 13.33 m"; empty when the surface has none.
std::string CrackText(const section::SlicedSurface& sliced, const section::Model& model);
// {"x", "depth", "depth_default", "water", "thrust", "z_thrust"}, or null.
nlohmann::ordered_json CrackJson(const section::SlicedSurface& sliced, const section::Model& model);

// "Janbu corretto: f0 = 1.077 (d = 6.73 m, L = 29.94 m, b1 = 0.50)"; empty for other methods.
std::string JanbuText(const section::MethodResult& result);
// The method's own extras added to its JSON: f0, b1, d and L for Janbu corrected, and for
// Morgenstern-Price its interslice function {"shape", "ends", "plateau"}.
void AddMethodDetails(const section::MethodResult& result, nlohmann::ordered_json& json);

}  // namespace morv
