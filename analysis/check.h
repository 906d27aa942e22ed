#pragma once

// `morv check`'s use case: the given surfaces of a cross-section by each method of the case,
// on the case's slices or, for the dialogue's slope, on a range of slice counts beside the
// dialogue's own k, with the design check of each surface where the case asks for it.

#include <optional>
#include <string>
#include <vector>

#include "analysis/verification.h"
#include "case/section_case.h"
#include "section/section.h"

namespace morv {

// One method on one surface with one count of slices.
struct MethodAnalysis {
  int sliceCount = 0;
  section::SlicedSurface sliced;
  section::MethodResult result;
};

struct SurfaceCheck {
  section::SlicingStatus status = section::SlicingStatus::Sliced;
  std::optional<VerificationOutcome> verification;
  std::optional<float> dialogueK;  // the dialogue's own k on this circle
  std::string dialogueProblem;     // why the dialogue has none
  std::vector<MethodAnalysis> analyses;
};

// One check for each surface of the case, in its order.
std::vector<SurfaceCheck> CheckSurfaces(const SectionCase& found);

// The one verdict of the design check over every surface given, in every combination.
DesignVerdict CheckDesignVerdict(const std::vector<SurfaceCheck>& checks);

}  // namespace morv
