#pragma once

namespace morv {

struct Run;

// The whole dialogue of one run: title screen, job data, choice of the method and the hand-over
// to its analysis. It never returns; the run ends through EndProgram, the keyboard interrupt
// or the error stop.
[[noreturn]] void RunMorv(Run& run);

}  // namespace morv
