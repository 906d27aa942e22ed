#pragma once

#include <string>
#include <string_view>

namespace morv {

// Parts of the program that pull in large libraries (the window, the drawings) are built as
// modules and loaded only when they are first needed, so that a batch or terminal run never
// pays for them. A module named "morv_window" is the file morv_window.so in lib/morv beside
// the executable's directory: ../lib/morv in an installed tree (bin/morv), lib/morv in the
// build tree (build/morv).
//
// Returns the address of `symbol` in the module, loading the module on the first call. On a
// failure returns nullptr and puts the reason, in Italian, in `why`. A loaded module stays
// loaded until the process ends: the objects it made may be in use until then.
void* FindModuleSymbol(std::string_view module, const char* symbol, std::string& why);

// The folder the program's modules are looked for in first, for messages and tests.
std::string ModuleDirectory();

}  // namespace morv
