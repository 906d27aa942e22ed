#pragma once

// The golden reports of both worked examples, as whole archives or pieces of one. They were
// checked line by line against the worked examples and are never regenerated: an archive that
// differs is a fault of the program, not of the reference.

#include <string>

#include "support/golden.h"

namespace morv::test {

inline const GoldenFile kCircularWorkedExample{"circular", "worked_example.txt"};
inline const GoldenFile kGeneralWorkedExample{"general", "worked_example.txt"};
inline const GoldenFile kGeneralWaterWorkedExample{"general", "worked_example_water.txt"};

inline std::string CircularReport() { return GoldenBytes(kCircularWorkedExample); }
inline std::string GeneralReport() { return GoldenBytes(kGeneralWorkedExample); }
inline std::string GeneralWaterReport() { return GoldenBytes(kGeneralWaterWorkedExample); }

// An archive a run left, against one of the worked examples' archives.
inline ::testing::AssertionResult MatchesGoldenArchive(const std::string& made,
                                                       const GoldenFile& golden) {
  return MatchesGolden(made, golden, Regeneration::Never);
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
