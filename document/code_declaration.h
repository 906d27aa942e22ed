#pragma once

// The calculation report's chapter on its code: the type of analysis, the code and its
// version, its origin, how the results are presented and processed, its validation on
// published cases run when the report is made, and the designer's judgement left to complete.

#include <string>
#include <vector>

#include "drawing/calculation_report.h"
#include "section/section.h"

namespace morv {

struct CodeDeclaration {
  std::string chapter;                   // its number and title
  std::vector<section::Method> methods;  // those the report's results come from
  bool dialogueMethod = false;           // the 1988 dialogue's Fellenius gives the results
  std::string version;                   // MORV's
  unsigned threads = 1;                  // for the validation's searches
};

void AddCodeDeclaration(const CodeDeclaration& declaration, std::vector<ReportBlock>& blocks);

}  // namespace morv
