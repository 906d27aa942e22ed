#pragma once

// Helpers for the tests that run the program as a person would: a child process with its
// own environment and directory, a tool's output, and waiting for things to appear.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"
#include "support/shell_command.h"

namespace morv::test {

// Asks again and again, for at most `seconds`, until the condition holds.
inline bool WaitUntil(const std::function<bool()>& condition, double seconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return condition();
}

// A fresh directory of this run's own under the system's temporary directory, made by mkdtemp
// (so no other user's run, nor an earlier one, can own it or a folder above it) and named
// after `name`, whose slashes (a parameterised test's name has them) become dashes.
inline std::filesystem::path FreshDirectory(std::string name) {
  std::replace(name.begin(), name.end(), '/', '-');
  std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) return {};
  std::filesystem::path path = pattern;
  return path;
}

class ChildProcess {
 public:
  // Starts `argv` in `directory` with the extra environment entries, standard input from
  // /dev/null and both outputs into `logFile`. An `extraFd` is passed on as descriptor 3.
  ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
               const std::filesystem::path& directory, const std::filesystem::path& logFile,
               int extraFd = -1) {
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(directory.c_str()) != 0) _exit(127);
    int input = open("/dev/null", O_RDONLY);
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(input, 0), dup2(log, 1), dup2(log, 2);
    if (extraFd >= 0) dup2(extraFd, 3);
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (Running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  pid_t pid() const { return pid_; }

  bool Running() {
    if (exitCode_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }

  // The exit code once the process has ended within `seconds`.
  std::optional<int> WaitForExit(double seconds = 20) {
    WaitUntil([&] { return !Running(); }, seconds);
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace morv::test
