#pragma once

// Tools of the machine that some tests need: whether one is there, and what a command prints.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace morv::test {

inline bool HaveTool(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command and returns what it printed on its standard output; "" when it cannot
// be run.
inline std::string Output(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, count);
    pclose(pipe);
  }
  return out;
}

}  // namespace morv::test
