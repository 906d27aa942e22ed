#include "flow/startup.h"

#include "console/failure.h"
#include "flow/run.h"

namespace morv {

void RunMorv(Run&) { EndProgram(); }

}  // namespace morv
