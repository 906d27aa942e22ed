#include "system/guarded_files.h"

#include <utility>
#include <vector>

namespace morv {
namespace {

struct GuardedFile {
  dev_t device;
  ino_t inode;
  std::string description;
};

std::vector<GuardedFile>& Guarded() {
  static std::vector<GuardedFile> files;
  return files;
}

}  // namespace

void GuardFile(dev_t device, ino_t inode, std::string description) {
  Guarded().push_back({device, inode, std::move(description)});
}

std::optional<std::string> GuardedFileAt(dev_t device, ino_t inode) {
  for (const GuardedFile& file : Guarded()) {
    if (file.device == device && file.inode == inode) return file.description;
  }
  return std::nullopt;
}

void ClearGuardedFiles() { Guarded().clear(); }

}  // namespace morv
