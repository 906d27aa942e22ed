#pragma once

// The old names of the golden pages, for tests written before support/golden.h; new tests use
// MORV_EXPECT_GOLDEN_PAGE and GoldenFile directly.

#include <string>

#include "support/golden.h"

namespace morv::test {

// The golden page NAME of a test folder, e.g. GoldenPicture("circular", "figure").
inline GoldenFile GoldenPicture(const std::string& folder, const std::string& name) {
  return {folder, name + ".png"};
}

}  // namespace morv::test

#define MORV_EXPECT_GOLDEN_PICTURE(page, golden) MORV_EXPECT_GOLDEN_PAGE(page, golden)
