// The program built without toml++ or nlohmann-json has no check of a cross-section; it says so.

#include <iostream>

#include "app/check_command.h"
#include "system/failure.h"

namespace morv {

namespace {
constexpr const char* kAbsent = "questa edizione di morv e' stata compilata senza la verifica";
}

int RunCheckCommand(const CheckRequest&) {
  std::cerr << "morv: " << kAbsent << "\n";
  return kUnavailable;
}

std::string CheckHelp() { return std::string("morv check: ") + kAbsent + ".\n"; }

}  // namespace morv
