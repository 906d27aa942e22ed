#pragma once

#include <string>

namespace morv {

// Makes the folder of the program's outputs (--screens, --plots, --out) with its parents.
// When it cannot, says why on standard error and returns false: the caller ends with 73.
bool MakeOutputDirectory(const std::string& directory);

}  // namespace morv
