#include "results/slice_warning_text.h"

#include <cmath>

#include "text/fixed_text.h"

namespace morv {

using section::WarningKind;

std::string SliceWarningText(const section::SliceWarning& warning) {
  // Slices are counted from 1 for the reader.
  const std::string slice = std::to_string(warning.slice + 1);
  const std::string face =
      " sulla faccia fra le strisce " + slice + " e " + std::to_string(warning.slice + 2);
  switch (warning.kind) {
    case WarningKind::LowMAlpha:
      // Cut down, not rounded, so that a value just under the limit never shows as the limit.
      return "m_alpha = " + FixedText(std::floor(warning.value * 1000) / 1000, 3) +
             " < 0.2 nella striscia " + slice;
    case WarningKind::FaceShear:
      return "taglio fra le strisce X = " + FixedText(warning.value, 1) + " oltre la resistenza " +
             FixedText(warning.limit, 1) + face;
    case WarningKind::Tension:
      return "forza normale fra le strisce E = " + FixedText(warning.value, 1) + " di trazione" +
             face;
    case WarningKind::NegativeNormal:
      break;
  }
  return "forza normale efficace N' negativa (" + FixedText(warning.value, 1) +
         ") nella striscia " + slice;
}

std::string SliceWarningSummary(const section::MethodResult& result) {
  std::string text;
  if (result.ending != section::Ending::Converged) text = std::string(EndingText(result.ending));
  for (const WarningKind kind : section::kWarningKinds) {
    int count = 0, first = 0;
    for (const section::SliceWarning& warning : result.warnings)
      if (warning.kind == kind && count++ == 0) first = warning.slice + 1;
    if (count == 0) continue;
    const bool onFaces = kind == WarningKind::FaceShear || kind == WarningKind::Tension;
    const std::string where =
        onFaces
            ? (count == 1 ? " sulla faccia fra le strisce "
                          : " su " + std::to_string(count) + " facce (la prima fra le strisce ") +
                  std::to_string(first) + " e " + std::to_string(first + 1)
            : (count == 1 ? " nella striscia "
                          : " in " + std::to_string(count) + " strisce (la prima: ") +
                  std::to_string(first);
    text += (text.empty() ? "" : "; ") + std::string(WarningShort(kind)) + where +
            (count == 1 ? "" : ")");
  }
  return text;
}

nlohmann::ordered_json SliceWarningCountsJson(const section::MethodResult& result) {
  nlohmann::ordered_json counts = nlohmann::ordered_json::array();
  for (const WarningKind kind : section::kWarningKinds) {
    int count = 0, first = 0;
    for (const section::SliceWarning& warning : result.warnings)
      if (warning.kind == kind && count++ == 0) first = warning.slice + 1;
    if (count == 0) continue;
    section::MethodResult alone;
    for (const section::SliceWarning& warning : result.warnings)
      if (warning.kind == kind) alone.warnings.push_back(warning);
    counts.push_back({{"kind", std::string(section::WarningKey(kind))},
                      {"count", count},
                      {"first_slice", first},
                      {"summary", SliceWarningSummary(alone)}});
  }
  return counts;
}

}  // namespace morv
