#pragma once

// Fixtures for tests on real files: each test gets a fresh directory of its own, so that file
// names can be the same in every test and nothing is left behind.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace morv::test {

class TempDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "morv-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
  }
  void TearDown() override {
    if (directory_.empty()) return;
    // A test may have taken the rights on the directory away to see a refusal.
    std::error_code ignored;
    std::filesystem::permissions(directory_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(directory_, ignored);
  }

  std::filesystem::path directory_;
};

// The same, with the directory as the working directory while the test runs: for whole runs of
// the program, which open the archive file by the bare name typed.
class TempWorkingDirectoryTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    if (HasFatalFailure()) return;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    if (!previous_.empty()) std::filesystem::current_path(previous_);
    TempDirectoryTest::TearDown();
  }

 private:
  std::filesystem::path previous_;
};

}  // namespace morv::test
