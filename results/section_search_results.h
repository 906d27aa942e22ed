#pragma once

// What a search on a cross-section prints: a text for the engineer, or one JSON object; and
// the slices of the critical surfaces as CSV.

#include <optional>
#include <string>
#include <vector>

#include "analysis/section_search.h"
#include "results/verification_text.h"

namespace morv {

std::string SectionSearchText(const SectionSearchCase& found, const SectionSearchOutcome& outcome);
std::string SectionSearchJson(const SectionSearchCase& found, const SectionSearchOutcome& outcome);
// The design check of the critical surface of one kind, circles or polylines: the
// characteristic k by the ranking, and in each combination the design k of its own design
// critical surface. Empty without a [verification] or when the kind was not searched.
std::optional<VerificationOutcome> SearchVerification(const SectionSearchCase& found,
                                                      const SectionSearchOutcome& outcome,
                                                      bool circles);
// The design check of every kind searched on every face searched: its label in the outputs,
// its kind, whether it is on the face of the least k, and its verification.
struct FaceVerification {
  std::string surface, surfaceKey;  // "cerchi, faccia verso destra", "circle-right"
  bool circles = true;
  bool firstFace = true;
  VerificationOutcome outcome;
};
std::vector<FaceVerification> SearchVerifications(const SectionSearchCase& found,
                                                  const SectionSearchOutcome& outcome);

// The verdict of the design check over every kind searched, each combination on its own
// design critical surface: the one verdict of the search, its JSON and its report.
DesignVerdict SearchDesignVerdict(const SectionSearchCase& found,
                                  const SectionSearchOutcome& outcome);
// The reader's warnings on the case and those the critical surfaces give.
std::vector<CaseWarning> SearchWarnings(const SectionSearchCase& found,
                                        const SectionSearchOutcome& outcome);
// Why no surface of either kind was admissible, in parentheses after the message that says
// so: the surfaces tried of each kind searched, by reason, and why a kind was not searched.
// " (cerchi, 9261 provati: 5000 non incontrano il terreno due volte, ...)"
std::string NothingAdmissibleWhy(const SectionSearchOutcome& outcome);
// One row per slice of the critical surface of each kind, by the ranking method.
std::string CriticalSlicesCsv(const SectionSearchCase& found, const SectionSearchOutcome& outcome);

}  // namespace morv
