#include "system/guarded_files.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace morv {
namespace {

struct GuardedFile {
  dev_t device;
  ino_t inode;
  std::string description;
  std::string path;  // absolute, so that a change of the working folder does not lose it
  GuardedAs as;
};

std::vector<GuardedFile>& Guarded() {
  static std::vector<GuardedFile> files;
  return files;
}

}  // namespace

void GuardFile(dev_t device, ino_t inode, std::string description, const std::string& path,
               GuardedAs as) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  Guarded().push_back(
      {device, inode, std::move(description), error ? path : absolute.string(), as});
}

std::optional<std::string> GuardedFileAt(dev_t device, ino_t inode, GuardedAs atLeast) {
  for (const GuardedFile& file : Guarded()) {
    const bool counted = atLeast == GuardedAs::Archive || file.as == GuardedAs::Input;
    if (!counted || file.device != device || file.inode != inode) continue;
    struct stat named {};
    if (stat(file.path.c_str(), &named) == 0 && named.st_dev == device && named.st_ino == inode)
      return file.description;
  }
  return std::nullopt;
}

void ClearGuardedFiles() { Guarded().clear(); }

}  // namespace morv
