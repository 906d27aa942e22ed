#pragma once

#include <string>

#include "app/command_line.h"

namespace morv {

// `morv probability`: reads the case, runs its samples (or one block of them), prints the
// figures and writes the files of --out. Returns the exit code.
int RunProbabilityCommand(const ProbabilityRequest& request);
// `morv probability merge`: the JSON of the whole run from the JSON of its blocks.
int RunProbabilityMerge(const ProbabilityRequest& request);
// The text of `morv probability --help`.
std::string ProbabilityHelp();

}  // namespace morv
