#include "analysis/dialogue_verification.h"

namespace morv {

std::vector<DialogueDesignSearch> SearchDesignCombinations(const SearchCase& found,
                                                           const SearchSettings& settings) {
  std::vector<DialogueDesignSearch> design;
  for (const design::Combination& combination : found.verification->combinations) {
    DialogueDesignSearch search{combination, found.Design(combination), {}};
    search.result = FindCriticalSlopeCircle(search.found.Slope(), search.found.space, settings);
    design.push_back(std::move(search));
  }
  return design;
}

VerificationOutcome DialogueVerification(const SearchCase& found, const SearchResult& result,
                                         const std::vector<DialogueDesignSearch>& design) {
  VerificationOutcome outcome;
  outcome.request = found.verification->request;
  outcome.methodKey = "dialogue";
  outcome.methodTitle = "Fellenius del dialogo, " + found.n.text + " strisce";
  outcome.kCharacteristic = result.best.front().k;
  for (const DialogueDesignSearch& search : design) {
    CombinationOutcome entry;
    entry.combination = search.combination;
    if (!search.result.best.empty()) entry.kDesign = search.result.best.front().k;
    outcome.combinations.push_back(std::move(entry));
  }
  return outcome;
}

}  // namespace morv
