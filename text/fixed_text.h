#pragma once

// A number with a fixed count of decimals, for the tools' tables, reports and drawings (the
// dialogue's own number formats are in text/number_format.h).

#include <string>

namespace morv {

// No "-0.00" for a value that rounds to zero.
std::string FixedText(double value, int decimals);

}  // namespace morv
