#include "analysis/check.h"

#include <iterator>

#include "analysis/case_circle.h"

namespace morv {

namespace {

using namespace section;

// The slice counts on which the dialogue's slope is analysed beside its own k.
constexpr int kDialogueCounts[] = {6, 12, 25, 50, 100, 200};

}  // namespace

std::vector<SurfaceCheck> CheckSurfaces(const SectionCase& found) {
  std::vector<SurfaceCheck> reports;
  for (std::size_t i = 0; i < found.surfaces.size(); ++i) {
    SurfaceCheck report;
    std::vector<int> counts{found.slices};
    if (found.dialogueSlope) {
      counts.assign(std::begin(kDialogueCounts), std::end(kDialogueCounts));
      const DialogueSlopeCase& slope = *found.dialogueSlope;
      const DialogueCircle& circle = slope.circles[i];
      const EvaluatedCircle evaluated = EvaluateCaseCircle(slope, circle);
      if (evaluated.outcome.verdict == CircleVerdict::Admissible)
        report.dialogueK = evaluated.outcome.k;
      else if (evaluated.outcome.verdict == CircleVerdict::AboveGround)
        report.dialogueProblem = "il cerchio esce in aria";
      else
        report.dialogueProblem = "nessun k";
    }
    for (const int count : counts) {
      SlicedSurface sliced;
      report.status = SliceSurface(found.model, found.surfaces[i], count, sliced);
      if (report.status != SlicingStatus::Sliced) break;
      for (const Method method : found.methods) {
        MethodAnalysis analysis{count, sliced, Solve(method, sliced)};
        report.analyses.push_back(std::move(analysis));
      }
    }
    if (found.verification && report.status == SlicingStatus::Sliced)
      report.verification = VerifySurface(found, found.surfaces[i]);
    reports.push_back(std::move(report));
  }
  return reports;
}

DesignVerdict CheckDesignVerdict(const std::vector<SurfaceCheck>& checks) {
  std::vector<LabelledOutcome> labelled;
  for (std::size_t i = 0; i < checks.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    labelled.push_back({"superficie " + number, "surface-" + number,
                        checks[i].verification ? &*checks[i].verification : nullptr});
  }
  return SummariseVerdict(labelled);
}

}  // namespace morv
