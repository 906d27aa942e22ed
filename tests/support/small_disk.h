#pragma once

// A small file system of its own for a test, to see what the program does when the disk is
// full: a tmpfs mounted on a folder of the test's directory, which needs root (CI runs as
// root). Where it cannot be mounted, the test is skipped with the reason.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace morv::test {

class SmallDisk {
 public:
  // Mounts `kilobytes` of tmpfs on `folder`, which is made; Mounted() tells whether it was.
  SmallDisk(const std::filesystem::path& folder, int kilobytes) : folder_(folder) {
    std::filesystem::create_directories(folder);
    if (geteuid() != 0) {
      why_ = "a full disk needs a tmpfs, which only root may mount";
      return;
    }
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (mount("morv-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      why_ = std::string("tmpfs not mounted: ") + std::strerror(errno);
      return;
    }
    mounted_ = true;
  }
  ~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& WhyNot() const { return why_; }

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace morv::test
