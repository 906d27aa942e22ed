/*
 * With a Run, the analysis just ends the program and the figure draws nothing.
 */
#include "circular/circular.h"
#include "console/failure.h"
#include "flow/run.h"

namespace morv {

void StartCircularSurface(Run&) { EndProgram(); }
void DrawCircularFigure(Run&) {}

}  // namespace morv
