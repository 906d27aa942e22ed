#pragma once

// What a probabilistic analysis prints: a text for the engineer or one JSON object, and the
// join of the JSON of several blocks of its samples into the JSON of the whole run.

#include <optional>
#include <string>
#include <vector>

#include "analysis/probability_run.h"

namespace morv {

// The digest of a case's text that a block's JSON carries, so that only blocks of the same
// case are joined: 16 hexadecimal digits.
std::string CaseDigest(const std::string& text);

std::string ProbabilityText(const SectionSearchCase& found, const ProbabilityOutcome& outcome);
std::string ProbabilityJson(const SectionSearchCase& found, const ProbabilityOutcome& outcome,
                            const std::string& digest);

// A block's JSON file: its name for the messages and its text.
struct BlockFile {
  std::string name;
  std::string text;
};

// The JSON of the whole run from the JSON of its blocks, given in any order: every block of
// one case, digest and seed, each once. Empty with the reason in Italian otherwise.
std::optional<std::string> MergeProbabilityBlocks(const std::vector<BlockFile>& blocks,
                                                  std::string& why);

}  // namespace morv
