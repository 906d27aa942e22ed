#pragma once

// The validation of the program on published cases, run afresh each time it is asked for, so
// that the values a report prints are those of the program that printed it.

#include <optional>
#include <string>
#include <vector>

#include "section/section.h"

namespace morv {

// One published value beside the program's own on the same case by the same method.
struct ValidationRow {
  std::string file;     // the case, as shipped in docs/validation/
  std::string problem;  // in Italian
  std::string source;   // author and year; the full reference is in ValidationReferences()
  section::Method method = section::Method::Bishop;
  double published = 0;
  int publishedDecimals = 3;  // as the source gives it
  std::optional<double> k;    // empty when the program found none
  std::string why;            // in Italian, when k is empty
};

// The shipped case files by name, with their text.
struct ValidationCase {
  const char* file;
  const char* text;
};
const std::vector<ValidationCase>& ValidationCases();

// Every published value, each case read from its file and analysed (or searched) as `morv
// check` (or `morv search`) would, with `threads` for a search.
std::vector<ValidationRow> RunValidation(unsigned threads);

// The full references of the sources, one to an entry.
std::vector<std::string> ValidationReferences();

}  // namespace morv
