#pragma once

namespace morv {

struct Run;

// The circular slip surface analysis, from the slope input on. It never returns: the run
// ends in EndProgram or through the error stop.
[[noreturn]] void StartCircularSurface(Run& run);
// The schematic figure of the circular method.
void DrawCircularFigure(Run& run);

}  // namespace morv
