#include "results/surface_details.h"

#include "text/fixed_text.h"

namespace morv {

using namespace section;

std::string CrackText(const SlicedSurface& sliced, const Model& model) {
  if (!sliced.cracked) return "";
  std::string text = "fessura di trazione a x = " + FixedText(sliced.xCrack, 2) + " m, profonda " +
                     FixedText(sliced.crackDepth, 2) + " m";
  if (sliced.crackDepth < model.crackDepth)
    text += " (fin dove arriva la superficie al limite)";
  else if (model.crackDepthDefault)
    text += " (z0 = 2 c / (gamma sqrt(Ka)) del terreno al ciglio)";
  const double water = model.crack ? model.crack->water : 0;
  if (water > 0)
    text += ", piena d'acqua per " + FixedText(100 * water, 0) + "% della profondita': spinta " +
            FixedText(sliced.crackThrust, 2) + " " + ForceUnit(model.units) +
            " a z = " + FixedText(sliced.zCrackThrust, 2) + " m";
  else
    text += ", asciutta";
  return text;
}

nlohmann::ordered_json CrackJson(const SlicedSurface& sliced, const Model& model) {
  if (!sliced.cracked) return nullptr;
  return {{"x", sliced.xCrack},
          {"depth", sliced.crackDepth},
          {"depth_default", model.crackDepthDefault},
          {"water", model.crack ? model.crack->water : 0.0},
          {"thrust", sliced.crackThrust},
          {"z_thrust", sliced.zCrackThrust}};
}

std::string JanbuText(const MethodResult& result) {
  if (!result.f0) return "";
  return std::string(MethodTitle(result.method)) + ": f0 = " + FixedText(*result.f0, 3) +
         " (d = " + FixedText(result.d, 2) + " m, L = " + FixedText(result.L, 2) +
         " m, b1 = " + FixedText(result.b1, 2) + ")";
}

void AddMethodDetails(const MethodResult& result, nlohmann::ordered_json& json) {
  if (result.f0) {
    json["f0"] = *result.f0;
    json["b1"] = result.b1;
    json["d"] = result.d;
    json["L"] = result.L;
  }
  if (result.method == Method::MorgensternPrice) {
    nlohmann::ordered_json fx = {{"shape", std::string(FxKey(result.fx.shape))}};
    if (result.fx.shape == FxShape::ClippedSine || result.fx.shape == FxShape::Trapezoid)
      fx["ends"] = {result.fx.ends[0], result.fx.ends[1]};
    if (result.fx.shape == FxShape::Trapezoid)
      fx["plateau"] = {result.fx.plateau[0], result.fx.plateau[1]};
    json["fx"] = fx;
  }
}

}  // namespace morv
