#pragma once

// The answers that make the dialogue compute one circle of a search and write its full
// report: one answer a line, for `morv --batch < critical-answers.txt`.

#include <string>

#include "search/case_file.h"

namespace morv {

// A text as the dialogue's text entry reads it back unchanged.
std::string TextAnswer(const std::string& text);

std::string CriticalAnswers(const SearchCase& found, const LatticePoint& circle);

}  // namespace morv
