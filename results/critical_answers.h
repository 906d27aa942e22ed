#pragma once

// The answers that make the dialogue compute one circle of a search and write its full
// report: one answer a line, for `morv --batch < critical-answers.txt`.

#include <string>

#include "case/slope_case.h"

namespace morv {

std::string CriticalAnswers(const SearchCase& found, const LatticePoint& circle);

}  // namespace morv
