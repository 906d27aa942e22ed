#include "system/output_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "system/guarded_files.h"
#include "system/live_temporaries.h"
#include "system/system_reason.h"
#include "system/write_all.h"

namespace morv {

namespace {

// The kernel's own limit on the links followed in one path.
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a new file gets from open(2) under the user's file mode mask. The mask can only
// be read by setting it, which is done once, before any output is written.
mode_t NewFileMode() {
  static const mode_t mask = [] {
    const mode_t previous = umask(0);
    umask(previous);
    return previous;
  }();
  return 0666 & ~mask;
}

// Follows the symbolic links at `path` to the name that is really written, with what is
// there. False with errno set when the path cannot be followed.
bool FollowLinks(const std::string& path, std::string& target, struct stat& status, bool& exists) {
  target = path;
  for (int links = 0; links <= kMostLinks; ++links) {
    if (lstat(target.c_str(), &status) != 0) {
      exists = false;
      return errno == ENOENT;
    }
    exists = true;
    if (!S_ISLNK(status.st_mode)) return true;
    std::vector<char> text(static_cast<std::size_t>(status.st_size) + 2);
    const ssize_t length = readlink(target.c_str(), text.data(), text.size());
    if (length < 0) return false;
    // A link that grew since it was measured is read again.
    if (static_cast<std::size_t>(length) >= text.size()) continue;
    const std::string linked(text.data(), static_cast<std::size_t>(length));
    target = !linked.empty() && linked.front() == '/' ? linked : FolderOf(target) + "/" + linked;
  }
  errno = ELOOP;
  return false;
}

// Whether the file at `path` begins with `signature`.
bool BeginsWith(const std::string& path, std::string_view signature) {
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return false;
  std::string start(signature.size(), '\0');
  const ssize_t got = read(descriptor, start.data(), start.size());
  close(descriptor);
  return got == static_cast<ssize_t>(signature.size()) && start == signature;
}

// The folder's own entry is synced, so that the renamed name survives a power failure. Some
// file systems take no sync of a folder; the file itself is already on the disk then.
void SyncFolder(const std::string& folder) {
  const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  fsync(descriptor);
  close(descriptor);
}

// Puts `from` at `to` when nothing is there, atomically where the file system can.
int RenameWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
  // A second name, which cannot replace anything either, and the temporary name given up.
  if (link(from.c_str(), to.c_str()) != 0) return -1;
  unlink(from.c_str());
  return 0;
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

bool OutputFile::Fail(int error, std::string& why) {
  why = shownPath_ + ": " + SystemReason(error);
  return false;
}

void OutputFile::Discard() {
  if (descriptor_ >= 0) close(descriptor_);
  descriptor_ = -1;
  if (temporaryPath_.empty()) return;
  const EndSignalsHeld held;
  unlink(temporaryPath_.c_str());
  ForgetTemporary(registrySlot_);
  registrySlot_ = -1;
  temporaryPath_.clear();
}

bool OutputFile::Guarded(const struct stat& status, std::string& why) const {
  const std::optional<std::string> guarded = GuardedFileAt(status.st_dev, status.st_ino);
  if (!guarded) return false;
  why = shownPath_ + ": e' " + *guarded + ", che non viene sostituito";
  return true;
}

bool OutputFile::Open(const std::string& path, ExistingOutput existing, std::string& why,
                      NamedBy namedBy, std::string_view signature) {
  Discard();
  shownPath_ = path;
  existing_ = existing;
  writeError_ = 0;
  nameTaken_ = false;
  if (path.empty() || path.back() == '/') return Fail(EISDIR, why);
  struct stat status;
  const bool named = lstat(path.c_str(), &status) == 0;
  if (existing == ExistingOutput::Keep && named) {
    nameTaken_ = true;
    return Fail(EEXIST, why);
  }
  // A link in a folder of outputs was put there by someone, not named by the user: written
  // through, it would replace or make a file outside the folder.
  if (namedBy == NamedBy::Program && named && S_ISLNK(status.st_mode)) {
    why = shownPath_ + ": e' un collegamento simbolico, che in una cartella di uscita non si segue";
    return false;
  }
  if (namedBy == NamedBy::Program && named && !S_ISREG(status.st_mode) &&
      !S_ISDIR(status.st_mode)) {
    why = shownPath_ + ": non e' un file regolare, e non viene sostituito";
    return false;
  }
  // A link that only the system can resolve, such as /dev/stdout onto a pipe, names what it
  // reaches, which is written through as the user asked.
  struct stat reached;
  if (namedBy == NamedBy::User && stat(path.c_str(), &reached) == 0 &&
      (S_ISCHR(reached.st_mode) || S_ISFIFO(reached.st_mode)))
    return OpenThrough(path, why);
  bool exists = false;
  if (!FollowLinks(path, targetPath_, status, exists)) return Fail(errno, why);
  if (!exists) return OpenTemporary(targetPath_, NewFileMode(), why);
  if (S_ISREG(status.st_mode)) {
    if (Guarded(status, why)) return false;
    if (!signature.empty() && status.st_size > 0 && !BeginsWith(targetPath_, signature)) {
      why = shownPath_ + ": il file esistente non e' di questo tipo, e non viene sostituito";
      return false;
    }
    return OpenTemporary(targetPath_, status.st_mode & 07777, why);
  }
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) return OpenThrough(targetPath_, why);
  if (S_ISDIR(status.st_mode)) return Fail(EISDIR, why);
  why = shownPath_ + ": non e' un file regolare, e non viene sostituito";
  return false;
}

bool OutputFile::OpenThrough(const std::string& target, std::string& why) {
  // Without waiting: a FIFO that nobody reads refuses at once instead of holding the
  // program. The writes themselves wait as writes to a pipe do.
  descriptor_ = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0) return Fail(errno, why);
  const int flags = fcntl(descriptor_, F_GETFL);
  if (flags >= 0) fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK);
  return true;
}

bool OutputFile::OpenTemporary(const std::string& target, mode_t mode, std::string& why) {
  std::string pattern = FolderOf(target) + "/." + NameOf(target) + ".morv-tmp-XXXXXX";
  const EndSignalsHeld held;
  // mkostemp creates a name that was not there, so a link planted beside the output can
  // never redirect the write.
  const int descriptor = mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) return Fail(errno, why);
  descriptor_ = descriptor;
  temporaryPath_ = pattern;
  registrySlot_ = RegisterTemporary(temporaryPath_.c_str());
  // The file takes the mode of the one it replaces, or that of any new file of the user.
  fchmod(descriptor_, mode);
  return true;
}

bool OutputFile::Write(std::string_view bytes) {
  if (writeError_ != 0) return false;
  if (descriptor_ < 0) {
    writeError_ = EBADF;
    return false;
  }
  if (WriteAll(descriptor_, bytes)) return true;
  writeError_ = errno;
  return false;
}

bool OutputFile::WriteTo(void* closure, const void* data, std::size_t size) {
  return static_cast<OutputFile*>(closure)->Write(
      std::string_view(static_cast<const char*>(data), size));
}

bool OutputFile::Commit(std::string& why) {
  if (descriptor_ < 0) return Fail(writeError_ != 0 ? writeError_ : EBADF, why);
  if (writeError_ != 0) {
    Discard();
    return Fail(writeError_, why);
  }
  if (temporaryPath_.empty()) {
    const int closed = close(descriptor_);
    descriptor_ = -1;
    return closed == 0 || errno == EINTR || Fail(errno, why);
  }
  if (fsync(descriptor_) != 0 || close(descriptor_) != 0) {
    const int error = errno;
    descriptor_ = -1;
    Discard();
    return Fail(error, why);
  }
  descriptor_ = -1;
  return PutInPlace(why);
}

bool OutputFile::PutInPlace(std::string& why) {
  const EndSignalsHeld held;
  int result = 0;
  if (existing_ == ExistingOutput::Keep) {
    result = RenameWithoutReplacing(temporaryPath_, targetPath_);
    if (result != 0 && errno == EEXIST) nameTaken_ = true;
  } else {
    // What was a regular file or nothing when the output was opened may be something else
    // now; a rename never replaces it.
    struct stat status;
    if (lstat(targetPath_.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
      Discard();
      why = shownPath_ + ": non e' piu' un file regolare, e non viene sostituito";
      return false;
    }
    // A file the run began to read since the output was opened is still its input.
    if (lstat(targetPath_.c_str(), &status) == 0 && Guarded(status, why)) {
      Discard();
      return false;
    }
    result = rename(temporaryPath_.c_str(), targetPath_.c_str());
  }
  if (result != 0) {
    const int error = errno;
    Discard();
    return Fail(error, why);
  }
  ForgetTemporary(registrySlot_);
  registrySlot_ = -1;
  temporaryPath_.clear();
  SyncFolder(FolderOf(targetPath_));
  return true;
}

bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& why) {
  OutputFile file;
  if (!file.Open(path, ExistingOutput::Replace, why, NamedBy::Program)) return false;
  file.Write(bytes);
  return file.Commit(why);
}

NewFileResult WriteNewFile(const std::string& path, std::string_view bytes, std::string& why) {
  OutputFile file;
  const bool written = file.Open(path, ExistingOutput::Keep, why, NamedBy::Program) &&
                       (file.Write(bytes), file.Commit(why));
  if (written) return NewFileResult::Written;
  return file.NameTaken() ? NewFileResult::NameTaken : NewFileResult::Failed;
}

}  // namespace morv
