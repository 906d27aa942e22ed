#pragma once

// The program itself run as a user runs it from a shell, for the tests of its command line:
// arguments, standard input, and what it answered with.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace morv::test {

struct ProgramOutcome {
  // The exit code; -1 when the program did not end by itself (a signal ended it).
  int code = -1;
  std::string output;
  std::string errors;
};

// Runs MORV_BINARY in `directory` with `arguments` as the shell splits them and the bytes of
// `input` as its standard input, through the files input.txt, output.txt and errors.txt
// there. `setup` is a shell command run first in the same shell, such as a limit on the
// size of the files the program may write.
inline ProgramOutcome RunProgram(const std::filesystem::path& directory,
                                 const std::string& arguments, const std::string& input = {},
                                 const std::string& setup = {}) {
  WriteBytes(directory / "input.txt", input);
  const std::string command = "cd '" + directory.string() + "' && " +
                              (setup.empty() ? "" : setup + " && ") + "'" MORV_BINARY "' " +
                              arguments + " < input.txt > output.txt 2> errors.txt";
  const int status = std::system(command.c_str());
  ProgramOutcome outcome;
  outcome.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.output = ReadBytes(directory / "output.txt");
  outcome.errors = ReadBytes(directory / "errors.txt");
  return outcome;
}

}  // namespace morv::test
