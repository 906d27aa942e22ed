#pragma once

// Helpers for tests on real files: a fresh directory per test, and the message of the failure
// that an action raises.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/files.h"
#include "support/temp_directory.h"
#include "system/failure.h"

namespace morv::test {

class ReportFileTest : public TempDirectoryTest {
 protected:
  std::string PathOf(const std::string& name) const { return directory_.string() + "/" + name; }

  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

  // The message of the error stop the action raises, or "" when it raises none.
  static std::string FailureOf(const std::function<void()>& action) {
    try {
      action();
    } catch (const Failure& failure) {
      return failure.message;
    }
    return "";
  }

  // The same, in a child process that first runs `prepare`: for what must not touch the
  // test process itself, such as a lower file size limit or another user.
  // A child that cannot be prepared answers kNotPrepared.
  static constexpr const char* kNotPrepared = "(not prepared)";
  static std::string FailureInChild(const std::function<bool()>& prepare,
                                    const std::function<void()>& action) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
      close(fds[0]);
      std::string message = prepare() ? FailureOf(action) : kNotPrepared;
      (void)!write(fds[1], message.data(), message.size());
      _exit(0);
    }
    close(fds[1]);
    std::string message;
    char buffer[256];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, got);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return message;
  }

  // The superuser may write any file, so a refused access is tried as an ordinary user.
  static bool BecomeOrdinaryUser() {
    if (geteuid() != 0) return true;
    constexpr gid_t kNobody = 65534;
    return setgid(kNobody) == 0 && setuid(kNobody) == 0;
  }
};

}  // namespace morv::test
