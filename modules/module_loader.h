#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

// Parts of the program that pull in large libraries (the window, the drawings) are built as
// modules and loaded only when they are first needed, so that a batch or terminal run never
// pays for them. A module named "morv_window" is the file morv_window.so in lib/morv beside
// the executable's directory: ../lib/morv in an installed tree (bin/morv), lib/morv in the
// build tree (build/morv).
//
// A module is taken only from the build that made the program (system/module_entry.h): one
// of another build is refused with that reason, since the C++ types that cross the boundary
// may differ between builds.
//
// Returns the address of `symbol` in the module, loading the module on the first call. On a
// failure returns nullptr and puts the reason, in Italian, in `why`; when the module is found
// nowhere, the reason names every folder it was looked for in. A loaded module stays loaded
// until the process ends: the objects it made may be in use until then.
void* FindModuleSymbol(std::string_view module, const char* symbol, std::string& why);

// The folders the modules are looked for in, in that order.
std::vector<std::filesystem::path> ModuleDirectories();

}  // namespace morv
