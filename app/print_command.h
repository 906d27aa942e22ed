#pragma once

#include "app/command_line.h"

namespace morv {

// `morv print`: the archive set as a PDF by the drawing module. Returns the exit code.
int RunPrintCommand(const PrintRequest& request);

}  // namespace morv
