// The program built without toml++ or nlohmann-json has no search; it says so.

#include <iostream>

#include "app/search_command.h"

namespace morv {

namespace {
constexpr const char* kAbsent = "questa edizione di morv e' stata compilata senza la ricerca";
}

int RunSearchCommand(const SearchRequest&) {
  std::cerr << "morv: " << kAbsent << "\n";
  return kUnavailable;
}

std::string SearchHelp() { return std::string("morv search: ") + kAbsent + ".\n"; }

}  // namespace morv
