#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace morv {

// What a guarded file is to the run: one it reads (a case, the record of its answers), which
// nothing of the run may write, or an archive it appends to, which only the archive's own
// channel may write.
enum class GuardedAs { Input, Archive };

// Files the run keeps for itself, such as the record of its answers or its case file, that no
// output of the run may ever be: an archive opened on one of them, or a screen or a PDF
// renamed over it, would write over it. Each is known by its device and file number, so every
// name of it is caught, and by the name it was opened by (`path`): the number of a file
// removed since is given again to the next new file, which is no guarded file, so a guard
// holds only while its name still reaches that number. The description (UTF-8) names it in a
// message: "il file del caso X".
void GuardFile(dev_t device, ino_t inode, std::string description, const std::string& path,
               GuardedAs as = GuardedAs::Input);
// The description of the guarded file with that device and number, if it is one; with
// GuardedAs::Input, only of a file the run reads.
std::optional<std::string> GuardedFileAt(dev_t device, ino_t inode,
                                         GuardedAs atLeast = GuardedAs::Archive);
// Forgets every guarded file, for the next run in the same process.
void ClearGuardedFiles();

}  // namespace morv
