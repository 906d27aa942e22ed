#pragma once

namespace morv {

class Console;
struct CircularState;
struct JobHeader;
class ReportObserver;

// The circular slip surface analysis, from its first screen on. It never returns: the run
// ends in EndProgram or through the error stop.
[[noreturn]] void StartCircularSurface(Console& console, const JobHeader& job, CircularState& state,
                                       ReportObserver& reports);
// The schematic figure of the circular method.
void DrawCircularFigure(Console& console);

}  // namespace morv
