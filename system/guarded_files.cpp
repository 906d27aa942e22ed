#include "system/guarded_files.h"

#include <utility>
#include <vector>

namespace morv {
namespace {

struct GuardedFile {
  dev_t device;
  ino_t inode;
  std::string description;
  GuardedAs as;
};

std::vector<GuardedFile>& Guarded() {
  static std::vector<GuardedFile> files;
  return files;
}

}  // namespace

void GuardFile(dev_t device, ino_t inode, std::string description, GuardedAs as) {
  Guarded().push_back({device, inode, std::move(description), as});
}

std::optional<std::string> GuardedFileAt(dev_t device, ino_t inode, GuardedAs atLeast) {
  for (const GuardedFile& file : Guarded()) {
    const bool counted = atLeast == GuardedAs::Archive || file.as == GuardedAs::Input;
    if (counted && file.device == device && file.inode == inode) return file.description;
  }
  return std::nullopt;
}

void ClearGuardedFiles() { Guarded().clear(); }

}  // namespace morv
