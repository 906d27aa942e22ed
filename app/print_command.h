#pragma once

#include "app/command_line.h"

namespace morv {

// `morv print`: the archive set as a PDF by the drawing module, with the cover of the project
// file and the figure screens when they are asked for. Returns the exit code.
int RunPrintCommand(const CommandLine& line);

}  // namespace morv
