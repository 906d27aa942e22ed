#pragma once

// What a search prints: a short table of the best circles, or one JSON object.

#include <string>

#include "case/slope_case.h"
#include "slope_search/critical_circle.h"

namespace morv {

std::string ResultTable(const SearchCase& found, const SearchResult& result, double seconds);
std::string ResultJson(const SearchCase& found, const SearchResult& result, double seconds);

// A float as a JSON number: its shortest decimal that reads back as the same float, not the
// longer decimal of the double it widens to ("0.07", not "0.07000000029802322").
std::string JsonNumber(float value);

// The warnings that go beside the k of a circle of the search, in Italian; none for most.
std::vector<std::string> CircleWarnings(const SearchCase& found, const LatticePoint& circle);
// Where a circle lies at an end of the range of b1, b2 or R, in Italian: the least k may lie
// beyond it. Part of CircleWarnings.
std::vector<std::string> EdgeWarnings(const SearchCase& found, const LatticePoint& circle);

}  // namespace morv
