#pragma once

// The numbers of the drawings as text.

#include <string>

#include "text/fixed_text.h"

namespace morv::draw {

// A value as the user typed it: the shortest decimal that reads back as the same float.
std::string TypedText(float value);
// A value with a fixed number of decimals: the program's own, which the module takes from it.
using morv::FixedText;
// The number of an axis tick, with as many decimals as the step between ticks needs.
std::string TickText(double value, double step);
// The stability coefficient as the results screen shows it, in the plain number format.
std::string CoefficientText(float k);

}  // namespace morv::draw
