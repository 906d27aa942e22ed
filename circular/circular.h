#pragma once

namespace morv {

struct Run;

// The circular slip surface analysis, from its first screen on. It never returns: the run
// ends in EndProgram or through the error stop.
[[noreturn]] void StartCircularSurface(Run& run);
// The schematic figure of the circular method.
void DrawCircularFigure(Run& run);

}  // namespace morv
