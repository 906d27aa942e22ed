#pragma once

// The temporary files of the outputs being written, removed when SIGINT, SIGTERM or SIGHUP
// ends the program before they are renamed into place. While at least one is live, the three
// signals pass through a handler of this file: where the program answers a signal itself (the
// dialogue ends at its next wait), its own handler is called and the temporary goes the
// ordinary way; where the signal would end the program, the temporaries are removed first and
// the signal then takes its default action, so the exit status still tells the signal.

#include <signal.h>

namespace morv {

// Blocks the three signals in this thread while it lives, so that a temporary is never
// created, renamed or removed without the registry knowing.
class EndSignalsHeld {
 public:
  EndSignalsHeld();
  ~EndSignalsHeld();
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t saved_;
};

// Notes a temporary file by its path; returns its place in the registry, or -1 when the
// registry is full or the path too long (the file is then only removed the ordinary way).
int RegisterTemporary(const char* path);
// Forgets the temporary at `slot` once it has been renamed or removed.
void ForgetTemporary(int slot);

}  // namespace morv
