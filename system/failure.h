#pragma once

#include "core/failure.h"

namespace morv {

// How a run ended.
enum class EndKind {
  Normal,     // EndProgram after the last "no"
  Interrupt,  // the keyboard interrupt
  ErrorStop,  // a failure
};

// Thrown to unwind the whole dialogue back to the run driver.
struct ProgramEnd {
  EndKind kind = EndKind::Normal;
};

// The normal end: exit code 0, no message.
[[noreturn]] void EndProgram();
// The keyboard interrupt: unwinds to the run driver, which shows "*Interruzione*".
[[noreturn]] void RaiseInterrupt();

// Exit codes of the program: 0 for the normal end, 2 for the interrupt, 3 for the error stop.
int ExitCodeOf(EndKind kind);

// Exit codes of a run that never reached the dialogue, and of the commands, in the manner of
// sysexits.h.
inline constexpr int kUsageError = 64;
inline constexpr int kDataError = 65;
inline constexpr int kCannotRead = 66;
inline constexpr int kUnavailable = 69;
inline constexpr int kCannotCreate = 73;

}  // namespace morv
