#pragma once

#include <string>

namespace morv::tty {

// Raw mode on the terminal, with the terminal given back however the program leaves: by
// Leave(), at exit, on SIGINT, SIGTERM and SIGHUP as they unwind the program, and on every
// other signal that ends a process (a crash, SIGQUIT, SIGUSR1, a limit's signal, ...), which
// restores the terminal before the signal's default action runs. Signals only
// set flags and wake the reader through a pipe, so they never interrupt a step half-way.
bool Enter(int inputFd, int outputFd, std::string& why);
void Leave();

// The read end of the pipe that signals write to; poll it beside the terminal.
int WakeupFd();
// Empties the wake-up pipe.
void DrainWakeups();

// Each returns whether its signal came since the last call.
bool TakeInterruptSignal();  // SIGINT
bool TakeResizeSignal();     // SIGWINCH
// SIGTERM or SIGHUP: the program should end without waiting for the user. Stays true.
bool EndRequested();

// Terminal size in character cells; false when it cannot be asked.
bool Size(int fd, int& columns, int& rows);

}  // namespace morv::tty
