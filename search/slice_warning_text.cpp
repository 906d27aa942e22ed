#include "search/slice_warning_text.h"

#include <cmath>

#include "console/fixed_text.h"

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
      return "taglio fra le strisce X = " + FixedText(warning.value, 1) +
             " oltre la resistenza " + FixedText(warning.limit, 1) + face;
    case WarningKind::Tension:
      return "forza normale fra le strisce E = " + FixedText(warning.value, 1) + " di trazione" +
             face;
    case WarningKind::NegativeNormal:
      break;
  }
  return "forza normale efficace N' negativa (" + FixedText(warning.value, 1) +
         ") nella striscia " + slice;
}

}  // namespace morv
