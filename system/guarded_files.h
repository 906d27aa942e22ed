#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace morv {

// Files the run keeps for itself, such as the record of its answers, that no output of the
// run may ever be: an archive opened on one of them would write over it. Each is known by
// its device and file number, so every name of it is caught.
void GuardFile(dev_t device, ino_t inode, std::string description);
// The description of the guarded file with that device and number, if it is one.
std::optional<std::string> GuardedFileAt(dev_t device, ino_t inode);
// Forgets every guarded file, for the next run in the same process.
void ClearGuardedFiles();

}  // namespace morv
