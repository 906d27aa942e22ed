// The whole JSON output of `morv search` for three cases, but for its time, compared byte for
// byte with a checked reference in tests/search/golden. A missing reference is written there
// and the test fails, so that it is read before it is committed; a mismatch writes
// NAME-ACTUAL.json in the build tree, under the test's working directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using morv::test::ReadBytes;
using morv::test::WriteBytes;

const fs::path kGoldenFolder = fs::path(MORV_SOURCE_DIR) / "tests/search/golden";

// The output without its "seconds" line, the one thing that differs from run to run.
std::string WithoutTime(const std::string& json) {
  const std::size_t start = json.find("\n  \"seconds\": ");
  if (start == std::string::npos) return json;
  const std::size_t end = json.find('\n', start + 1);
  return json.substr(0, start) + json.substr(end);
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
  const fs::path golden = kGoldenFolder / (name + ".json");
  const fs::path mismatch = fs::current_path() / "search/golden" / (name + "-ACTUAL.json");
  if (!fs::exists(golden)) {
    WriteBytes(golden, actual);
    ADD_FAILURE() << "no reference yet: wrote " << golden << "; read it before committing";
    return;
  }
  if (ReadBytes(golden) == actual) {
    fs::remove(mismatch);
    return;
  }
  fs::create_directories(mismatch.parent_path());
  WriteBytes(mismatch, actual);
  ADD_FAILURE() << name << " differs from " << golden << "; wrote " << mismatch;
}

class SearchGoldenTest : public morv::test::TempDirectoryTest {};

TEST_F(SearchGoldenTest, WholeJsonOutputOfThreeCases) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      // The case of the README, over its default ranges.
      {"readme", "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n"},
      // A water table close to the ground: three valleys, and two of their circles lean on a
      // slice that resists negatively.
      {"shallow-water",
       "C = 0.07\nL = 10\nH = 5\nYt = 19000\nf = 30\nc = 8000\n[search]\nh = 0.5\n"},
      // A seismic coefficient below 0, which relieves the slope, over ranges of its own.
      {"negative-seismic",
       "C = -0.05\nL = 12\nH = 4.5\nYt = 17500\nf = 25\nc = 5000\n"
       "[search]\nn = 4\nh = 1.5\nb1 = [0, 6]\nb2 = [0.5, 8]\nR = [6, 40]\n"},
  };
  for (const auto& row : cases) {
    WriteBytes(directory_ / "caso.toml", row.text);
    const morv::test::ProgramOutcome search =
        morv::test::RunProgram(directory_, "search caso.toml --json --threads 3");
    ASSERT_EQ(search.code, 0) << row.name << ": " << search.errors;
    ExpectMatchesGolden(WithoutTime(search.output), row.name);
  }
}

}  // namespace
