#pragma once

// The program's modules are built with hidden visibility, so that each shows the program only
// its entries: an entry is declared and defined with MORV_MODULE_ENTRY.
#define MORV_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

namespace morv {

// C++ types cross the boundary between the program and its modules, which holds only between
// a program and modules of one build. Every module carries the identity of its build under
// this entry (a function returning the text), and the loader refuses a module whose identity
// is not the program's own.
inline constexpr const char* kModuleIdentityEntry = "MorvBuildIdentity";
using ModuleIdentityEntry = const char* (*)();

}  // namespace morv
