// A drawing module as another build of MORV would make it: its entries are there, but the
// identity of its build is not the program's.

#include "system/module_entry.h"

namespace morv {
struct DrawingModule;
}

MORV_MODULE_ENTRY const char* MorvBuildIdentity() { return "0.9.0 Release 0123456789abcdef"; }

MORV_MODULE_ENTRY const morv::DrawingModule* MorvDrawingModule() { return nullptr; }
