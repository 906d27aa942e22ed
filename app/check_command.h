#pragma once

// `morv check CASE.toml [--json] [--out DIR]`: the given surfaces of a cross-section by each
// method of the case, as a table or JSON, with the drawing and the slices' CSV in DIR.

#include <string>

namespace morv {

struct CheckRequest {
  std::string casePath;
  std::string outDirectory;  // empty: no files
  bool json = false;
};

// Returns the exit code.
int RunCheckCommand(const CheckRequest& request);
// The text of `morv check --help`.
std::string CheckHelp();

}  // namespace morv
