#pragma once

#include <string>

namespace morv {

// The reason of a failed system call in Italian, for the messages about the program's own
// files: the system's texts are English, and they would end an Italian sentence.
std::string SystemReason(int error);

}  // namespace morv
