#include "console/failure.h"
#include "flow/run.h"
#include "general/general.h"

namespace morv {

void StartGeneralSurface(Run&) { EndProgram(); }

}  // namespace morv
