#pragma once

// Reading rows out of a screen's text, as GridText gives it: 25 lines, each ended by '\n'.

#include <sstream>
#include <string>
#include <vector>

namespace morv::test {

inline std::vector<std::string> Rows(const std::string& grid) {
  std::vector<std::string> rows;
  std::istringstream lines(grid);
  for (std::string row; std::getline(lines, row);) rows.push_back(row);
  return rows;
}

// Row 1 to 25 of a screen; a row the text does not have reads as blank, as an empty row does.
inline std::string RowOf(const std::string& grid, int row) {
  const std::vector<std::string> rows = Rows(grid);
  if (row < 1 || row > static_cast<int>(rows.size())) return "";
  return rows[row - 1];
}

}  // namespace morv::test
