#pragma once

// The reading of [probability], [[random]] and [[correlation]] in two steps: the tables as
// written, then, once the section is read, each variable's name found in it.

#include <toml++/toml.h>

#include <optional>
#include <string>
#include <vector>

#include "case/probability_case.h"

namespace morv {

// A [[random]] table as written, with the place of each part a refusal may point at.
struct RandomDraft {
  std::string variable;
  std::string variablePlace, tablePlace;
  probability::DistributionKind kind = probability::DistributionKind::Normal;
  std::optional<double> mean, sd, cov, min, max, mode;
};

struct CorrelationDraft {
  std::string first, second;
  std::string place;
  double rho = 0;
};

struct ProbabilityDraft {
  ProbabilityKeys keys;
  std::vector<RandomDraft> randoms;
  std::vector<CorrelationDraft> correlations;
};

// Whether the document holds any of the three tables.
bool HoldsProbability(const toml::table& root);

// Throws SectionCaseError with the file, the line and the column.
ProbabilityDraft ReadProbabilityTables(const toml::table& root, const std::string& name);
ProbabilityKeys ResolveProbability(const ProbabilityDraft& draft, const section::Model& model,
                                   const std::string& name);

}  // namespace morv
