#include "results/result_json.h"

#include <cmath>

#include "results/slice_warning_text.h"
#include "results/surface_details.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace section;
using Json = nlohmann::ordered_json;

const char* TypeOf(const Surface& surface) {
  return std::holds_alternative<Circle>(surface) ? "circle" : "polyline";
}

// Only the methods that balance forces and moments find the interslice forces of a face.
bool HasFaceForces(Method method) { return MethodBalances(method) == Balances::Both; }

}  // namespace

Json SurfaceJson(const Surface& surface) {
  if (const Circle* circle = std::get_if<Circle>(&surface))
    return {{"type", TypeOf(surface)},
            {"centre", {circle->centre.x, circle->centre.z}},
            {"radius", circle->radius}};
  Json points = Json::array();
  for (const Point& p : std::get<PolylineSurface>(surface).points) points.push_back({p.x, p.z});
  return {{"type", TypeOf(surface)}, {"points", points}};
}

Json VerdictJson(const std::optional<double>& k, double required) {
  if (!k) return nullptr;
  return *k >= required ? "verificata" : "non verificata";
}

Json MethodJson(const Model& model, const SlicedSurface& sliced, const MethodResult& result,
                int requestedSlices, double required) {
  Json warnings = Json::array();
  for (const SliceWarning& w : result.warnings) {
    Json warning = {{"slice", w.slice + 1},
                    {"kind", std::string(WarningKey(w.kind))},
                    {"value", w.value},
                    {"text", SliceWarningText(w)}};
    if (w.kind == WarningKind::FaceShear) warning["limit"] = w.limit;
    warnings.push_back(warning);
  }
  Json json = {{"method", std::string(MethodKey(result.method))},
               {"k", result.k ? Json(*result.k) : Json(nullptr)},
               {"verdict", VerdictJson(result.k, required)},
               {"iterations", result.iterations},
               {"ending", std::string(EndingText(result.ending))},
               {"slice_count", sliced.slices.size()},
               {"slice_count_requested", requestedSlices},
               {"warnings", warnings},
               {"warning_counts", SliceWarningCountsJson(result)}};
  if (result.lambda) json["lambda"] = *result.lambda;
  if (result.thetaDegrees) json["theta"] = *result.thetaDegrees;
  if (result.momentCentre) json["moment_centre"] = {result.momentCentre->x, result.momentCentre->z};
  AddMethodDetails(result, json);
  Json slices = Json::array();
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    Json slice = {{"slice", i + 1},
                  {"x", s.x},
                  {"width", s.width},
                  {"alpha", s.Alpha() * 180 / M_PI},
                  {"W", s.W},
                  {"u", s.u},
                  {"soil", model.soils[s.soil].name}};
    if (i < result.forces.size()) {
      const SliceForces& f = result.forces[i];
      slice["N_prime"] = f.NPrime;
      slice["S"] = f.S;
      if (HasFaceForces(result.method)) {
        slice["E"] = f.E;
        slice["X"] = f.X;
      }
    }
    slices.push_back(slice);
  }
  json["slices"] = slices;
  return json;
}

std::string SlicesCsvHeader() {
  return "type,method,slice_count,k,slice,x,width,alpha,W,u,soil,N_prime,S,E,X\n";
}

std::string SlicesCsvRows(const Model& model, const Surface& surface, const SlicedSurface& sliced,
                          const MethodResult& result) {
  std::string text;
  const std::string head =
      std::string(TypeOf(surface)) + "," + std::string(MethodKey(result.method)) + "," +
      std::to_string(sliced.slices.size()) + "," + (result.k ? FixedText(*result.k, 6) : "") + ",";
  for (std::size_t i = 0; i < sliced.slices.size(); ++i) {
    const Slice& s = sliced.slices[i];
    // A soil's name is quoted, with its own quotes doubled, so that a comma in it stays a name.
    std::string soil = model.soils[s.soil].name;
    for (std::size_t at = soil.find('"'); at != std::string::npos; at = soil.find('"', at + 2))
      soil.insert(at, "\"");
    text += head + std::to_string(i + 1) + "," + FixedText(s.x, 4) + "," + FixedText(s.width, 4) +
            "," + FixedText(s.Alpha() * 180 / M_PI, 4) + "," + FixedText(s.W, 4) + "," +
            FixedText(s.u, 4) + ",\"" + soil + "\",";
    if (i < result.forces.size()) {
      const SliceForces& f = result.forces[i];
      text += FixedText(f.NPrime, 4) + "," + FixedText(f.S, 4) + ",";
      if (HasFaceForces(result.method))
        text += FixedText(f.E, 4) + "," + FixedText(f.X, 4);
      else
        text += ",";
    } else {
      text += ",,,";
    }
    text += "\n";
  }
  return text;
}

}  // namespace morv
