#pragma once

#include <functional>
#include <string_view>

#include "system/failure.h"

namespace morv {

class Console;

// Runs a whole dialogue and returns its exit code. A Failure ends it through the error stop,
// the keyboard interrupt through "*Interruzione*", EndProgram with 0.
int RunToEnd(Console& console, const std::function<void()>& dialogue);

// The error stop's screen: the message line with the failing step, then
// "Premere un tasto per tornare al sistema" and a wait for one key.
void ShowErrorStop(Console& console, const Failure& failure);
// The keyboard interrupt's screen: "*Interruzione*", then the same ending as the error stop.
void ShowInterrupt(Console& console);

}  // namespace morv
