#pragma once

// Why the circles of a search of the dialogue's slope were not admissible, in the words of
// every output: the message when none was, the JSON's keys and the calculation report.

#include <string>

#include "slope_search/critical_circle.h"

namespace morv {

// The verdict's name in the JSON: "radius-too-small", "above-ground"...
const char* VerdictKey(CircleVerdict verdict);

// The Italian words that follow a count of circles: "con raggio troppo piccolo".
const char* VerdictText(CircleVerdict verdict);

// The circles tried and the count of each verdict that refused some, in the order of the
// verdicts: "8000 provati: 5200 con raggio troppo piccolo, 2800 escono in aria".
std::string TriedCirclesText(const VerdictCounts& counts);

// The counts of refused circles alone, or "" when none was: "5200 con raggio troppo
// piccolo, 2800 escono in aria".
std::string RefusedCirclesText(const VerdictCounts& counts);

}  // namespace morv
