#include "analysis/case_warnings.h"

#include <cstdio>

namespace morv {

namespace {

using namespace section;

std::string Shown(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

// A line of water that leaves every base dry is most often one given as depths.
void DryEverywhere(const SectionCase& found, const std::vector<Surface>& surfaces,
                   std::vector<CaseWarning>& warnings) {
  if (found.model.water.kind != WaterKind::Line || surfaces.empty()) return;
  for (const Surface& surface : surfaces) {
    SlicedSurface sliced;
    if (SliceSurface(found.model, surface, found.slices, sliced) != SlicingStatus::Sliced) continue;
    for (const Slice& slice : sliced.slices)
      if (slice.u > 0) return;
  }
  warnings.push_back({"water_below_surfaces",
                      found.waterPlace + "water: la linea piezometrica sta sotto ogni superficie "
                                         "analizzata, che resta asciutta: forse profondita' "
                                         "invece di quote?"});
}

// The design k of one surface in a combination by the verification's method.
std::optional<double> DesignK(const SectionCase& found, const Model& characteristic,
                              const design::Combination& combination, const Surface& surface) {
  SlicedSurface sliced;
  if (SliceSurface(design::DesignModel(characteristic, combination), surface, found.slices,
                   sliced) != SlicingStatus::Sliced)
    return std::nullopt;
  return Solve(found.verification->method.value_or(Method::Bishop), sliced).k;
}

// A load declared unfavourable is raised by its factor; where that raises the design k, it
// helps stability, and the designer may have meant it to be favourable.
void FavourableLoads(const SectionCase& found, const std::vector<Surface>& surfaces,
                     std::vector<CaseWarning>& warnings) {
  if (!found.verification || found.verification->combinations.empty()) return;
  const design::Combination& combination = found.verification->combinations.front();
  if (IsSeismic(combination)) return;
  const design::ActionFactors& actions = combination.factors.actions;
  for (std::size_t i = 0; i < found.model.loads.size(); ++i) {
    const Load& load = found.model.loads[i];
    if (load.favourable) continue;
    const double factor = load.kind == LoadKind::G1   ? actions.permanentUnfavourable
                          : load.kind == LoadKind::G2 ? actions.nonStructuralUnfavourable
                                                      : actions.variableUnfavourable;
    if (!(factor > 1)) continue;
    // The same load taken as it is: its pressure divided by the factor the combination
    // multiplies it by.
    Model unfactored = found.model;
    unfactored.loads[i].q1 /= factor;
    unfactored.loads[i].q2 /= factor;
    for (const Surface& surface : surfaces) {
      const std::optional<double> raised = DesignK(found, found.model, combination, surface);
      const std::optional<double> plain = DesignK(found, unfactored, combination, surface);
      if (!raised || !plain || !(*raised > *plain * (1 + 1e-9))) continue;
      const std::string place =
          i < found.loadPlaces.size() ? found.loadPlaces[i] : found.name + ": ";
      warnings.push_back(
          {"favourable_load", place + "carico " + std::to_string(i + 1) +
                                  ": dichiarato sfavorevole, ma amplificato alza il k di progetto "
                                  "(da " +
                                  Shown(*plain) + " a " + Shown(*raised) +
                                  "): agisce a favore della stabilita'; forse favourable = true?"});
      break;
    }
  }
}

}  // namespace

std::vector<CaseWarning> AnalysisWarnings(const SectionCase& found,
                                          const std::vector<Surface>& surfaces,
                                          const std::vector<Surface>& designSurfaces) {
  std::vector<CaseWarning> warnings;
  DryEverywhere(found, surfaces, warnings);
  FavourableLoads(found, designSurfaces, warnings);
  return warnings;
}

std::vector<CaseWarning> AllWarnings(const SectionCase& found, const std::vector<Surface>& surfaces,
                                     const std::vector<Surface>& designSurfaces) {
  std::vector<CaseWarning> warnings = found.warnings;
  for (CaseWarning& warning : AnalysisWarnings(found, surfaces, designSurfaces))
    warnings.push_back(std::move(warning));
  return warnings;
}

}  // namespace morv
