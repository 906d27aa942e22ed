#pragma once

#include <string>

#include "app/command_line.h"

namespace morv {

// `morv search`: reads the case, searches, prints the best circles and writes the files of
// --out. Returns the exit code.
int RunSearchCommand(const SearchRequest& request);
// The text of `morv search --help`.
std::string SearchHelp();

}  // namespace morv
