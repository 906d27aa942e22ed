#pragma once

// What a search prints: a short table of the best circles, or one JSON object.

#include <string>

#include "search/case_file.h"
#include "search/search.h"

namespace morv {

std::string ResultTable(const SearchResult& result, double seconds);
std::string ResultJson(const SearchCase& found, const SearchResult& result, double seconds);

// k as the results screen writes it, without the blanks round it: "1.234567", "-.5".
std::string ShownCoefficient(float k);

}  // namespace morv
