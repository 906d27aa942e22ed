#pragma once

namespace morv {

struct Run;

// The general slip surface analysis, from the section input on. It never returns.
[[noreturn]] void StartGeneralSurface(Run& run);

}  // namespace morv
