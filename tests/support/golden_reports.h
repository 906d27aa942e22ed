#pragma once

// The golden reports of both worked examples, as whole archives or pieces of one.

#include <filesystem>
#include <string>

#include "support/files.h"

namespace morv::test {

inline std::string GoldenReport(const std::string& relative) {
  return ReadBytes(std::filesystem::path(MORV_SOURCE_DIR) / "tests" / relative);
}
inline std::string CircularReport() { return GoldenReport("circular/golden/worked_example.txt"); }
inline std::string GeneralReport() { return GoldenReport("general/golden/worked_example.txt"); }
inline std::string GeneralWaterReport() {
  return GoldenReport("general/golden/worked_example_water.txt");
}

// The short report of a further trial circle: a page break, then pages 3 and 4. The circular
// worked example's full report ends with exactly that, from the page break before its page 3.
inline std::string ShortCircularReport() {
  const std::string full = CircularReport();
  std::size_t breakLine = 0;
  for (int count = 0; count < 3; ++count) breakLine = full.find("\f\r\n", breakLine + 1);
  return full.substr(breakLine);
}

}  // namespace morv::test
