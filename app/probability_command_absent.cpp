// The program built without toml++ or nlohmann-json has no probabilistic analysis; it says so.

#include <iostream>

#include "app/probability_command.h"

namespace morv {

namespace {
constexpr const char* kAbsent =
    "questa edizione di morv e' stata compilata senza l'analisi probabilistica";
}

int RunProbabilityCommand(const ProbabilityRequest&) {
  std::cerr << "morv: " << kAbsent << "\n";
  return kUnavailable;
}

int RunProbabilityMerge(const ProbabilityRequest&) { return RunProbabilityCommand({}); }

std::string ProbabilityHelp() { return std::string("morv probability: ") + kAbsent + ".\n"; }

}  // namespace morv
