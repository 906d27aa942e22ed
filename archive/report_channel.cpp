#include "archive/report_channel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>

#include "console/cp437.h"
#include "console/failure.h"
#include "console/write_all.h"
#include "archive/archive_journal.h"

// The archive file is only ever appended to, and a report reaches it whole or not at all.
// The report is gathered in memory while it is written; CloseChannel writes it in one go at
// the place where appending starts, flushes it to the disk and closes the file. When the
// file refuses any of that, the bytes the file held before are put back before the program
// stops, so the file never holds part of a report. A kill or a power cut in the middle of
// the write is undone at the next open, from the journal written beside the archive first.
// An exclusive lock is held from the open to the close, so two runs on the same file cannot
// mix their lines, and a journal found under the lock belongs to a run that has ended.

namespace morv {

namespace {

ArchiveWrite archiveWrite = WriteAllAt;

constexpr std::string_view kBadFileNumber = "Nome o numero di file errato";
constexpr std::string_view kBadFileName = "Nome del file errato";
constexpr std::string_view kDeviceUnavailable = "Periferica non disponibile";
constexpr std::string_view kPathNotFound = "Percorso di ricerca non trovato";
constexpr std::string_view kPathAccessError = "Errore di accesso al percorso di ricerca del file";
constexpr std::string_view kPermissionDenied = "Permesso negato";
constexpr std::string_view kDiskFull = "Disco pieno";

constexpr off_t kMarkSearchLength = static_cast<off_t>(kEndOfFileReach);

// The message of a system error met while opening or writing the file. Errors that no
// condition of the program describes get the message of an unknown error.
std::string_view MessageOfError(int error) {
  switch (error) {
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:  // a file system that takes only some characters in its names
      return kBadFileName;
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
      return kPathAccessError;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return message::kUnknownError;
  }
}

// The old device names: a name that opens with one of them and a colon meant the device,
// which this program has none of.
bool NamesDevice(std::string_view fileName) {
  static constexpr std::array<std::string_view, 9> kDevices = {
      "KYBD:", "SCRN:", "CONS:", "COM1:", "COM2:", "LPT1:", "LPT2:", "LPT3:", "PIPE:"};
  return std::any_of(kDevices.begin(), kDevices.end(), [&](std::string_view device) {
    if (fileName.size() < device.size()) return false;
    for (std::size_t i = 0; i < device.size(); ++i) {
      char typed = fileName[i];
      if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
      if (typed != device[i]) return false;
    }
    return true;
  });
}

// The path in this system's own encoding, so that a name typed with accented letters
// makes a name that reads the same in a file listing.
std::string PathOf(std::string_view fileName) {
  if (fileName.empty()) Fail(kBadFileNumber);
  if (NamesDevice(fileName)) Fail(kDeviceUnavailable);
  std::string path = Utf8FromCp437(fileName);
  if (path.find('\0') != std::string::npos) Fail(kBadFileName);
  return path;
}

bool ReadAll(int fd, std::string& bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = pread(fd, bytes.data() + done, bytes.size() - done, offset + done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

}  // namespace

struct ReportChannel::OpenFile {
  explicit OpenFile(const std::string& archivePath) : path(archivePath), journal(archivePath) {}

  int fd = -1;
  std::string path;
  ArchiveJournal journal;
  bool created = false;  // the file did not exist before this report
  bool regular = false;  // only a regular file can be put back and flushed
  bool written = false;  // the report has started to reach the file
  off_t originalSize = 0;
  off_t writeStart = 0;     // where the report begins: the end, or the first mark
  std::string overwritten;  // the bytes from writeStart to the end, kept to put back

  ~OpenFile() {
    if (fd >= 0) close(fd);
  }

  // Puts back what the file held before the report, so that a failure never leaves part of
  // a report behind. A file made for this report goes again.
  // When the file cannot be put back here, its journal stays for the next open.
  void Restore() {
    if (created) {
      unlink(path.c_str());
      journal.Remove();
      return;
    }
    if (!regular || !written) return;
    // The kept bytes are written before the size is cut back, because writing them over
    // blocks the file still holds needs no room on a full disk.
    if (WriteAllAt(fd, overwritten, writeStart) && ftruncate(fd, originalSize) == 0 &&
        fsync(fd) == 0)
      journal.Remove();
  }

  [[noreturn]] void FailAfterRestore(int error) {
    Restore();
    Fail(MessageOfError(error));
  }
};

ReportChannel::ReportChannel() = default;

ReportChannel::~ReportChannel() {
  // Stopped in the middle of a report: nothing of it has reached the file, which stays as
  // it was.
  if (file_ != nullptr && file_->created) file_->Restore();
}

namespace {

// A file removed again and again between the two opens is left alone after this many tries.
constexpr int kOpenAttempts = 4;

bool IsSymbolicLink(const std::string& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Opens the file, creating it when it is missing, and tells whether it was created. A name
// that is a link to nowhere is refused with the access error: the report would go to a
// file the user never named, and putting back a file made that way could not remove it.
int OpenOrCreate(const std::string& path, bool& created) {
  constexpr int kFlags = O_RDWR | O_CLOEXEC | O_NONBLOCK;
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    int fd = open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
      created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
    fd = open(path.c_str(), kFlags);
    if (fd >= 0 || errno != ENOENT) {
      created = false;
      return fd;
    }
    if (IsSymbolicLink(path)) break;
    // Removed between the two calls: try again to make it.
  }
  errno = EACCES;
  return -1;
}

}  // namespace

void ReportChannel::OpenAppend(std::string_view fileName) {
  if (file_ != nullptr) Fail(message::kIllegalCall);
  std::string path = PathOf(fileName);
  auto owner = std::make_unique<OpenFile>(path);
  OpenFile* file = owner.get();
  file->fd = OpenOrCreate(path, file->created);
  if (file->fd < 0) Fail(MessageOfError(errno));
  // The open did not wait on a device; writes may.
  fcntl(file->fd, F_SETFL, fcntl(file->fd, F_GETFL) & ~O_NONBLOCK);
  // A file made a moment ago that another run already holds is that run's now, so a lock
  // held elsewhere never removes the file; one this platform cannot give removes what this
  // report made.
  if (flock(file->fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) Fail(kPermissionDenied);
    file->FailAfterRestore(error);
  }
  struct stat status {};
  if (fstat(file->fd, &status) != 0) file->FailAfterRestore(errno);
  file->regular = S_ISREG(status.st_mode);
  // A pipe or a socket is no file to append a report to; a device such as the null device
  // takes the report as it is.
  if (!file->regular && !S_ISCHR(status.st_mode)) file->FailAfterRestore(EACCES);
  if (file->regular) {
    // An append that a kill cut short is undone before this report follows the old text.
    if (!file->journal.Recover(file->fd) || fstat(file->fd, &status) != 0)
      file->FailAfterRestore(errno);
    file->originalSize = status.st_size;
    off_t tailStart = std::max<off_t>(0, status.st_size - kMarkSearchLength);
    std::string tail(static_cast<std::size_t>(status.st_size - tailStart), '\0');
    if (!ReadAll(file->fd, tail, tailStart)) file->FailAfterRestore(errno);
    std::size_t mark = tail.find(kEndOfFileMark);
    file->writeStart = mark == std::string::npos ? status.st_size : tailStart + off_t(mark);
    if (mark != std::string::npos) file->overwritten = tail.substr(mark);
  }
  file_ = std::move(owner);
  pending_.clear();
  column_ = 1;
}

void ReportChannel::CloseChannel() {
  if (file_ == nullptr) return;
  const std::unique_ptr<OpenFile> file = std::move(file_);
  std::string report;
  report.swap(pending_);
  column_ = 1;
  if (file->regular) file->journal.Record(file->originalSize, file->overwritten);
  file->written = true;
  if (!archiveWrite(file->fd, report, file->writeStart)) file->FailAfterRestore(errno);
  if (file->regular) {
    // After an overwritten mark the file ends with the report, never with what followed
    // the mark.
    off_t end = file->writeStart + static_cast<off_t>(report.size());
    if (end < file->originalSize && ftruncate(file->fd, end) != 0) file->FailAfterRestore(errno);
    if (fsync(file->fd) != 0) file->FailAfterRestore(errno);
    if (file->created) SyncDirectoryOf(file->path);
    file->journal.Remove();
  }
  // Closing a second descriptor reports what the final close would, while the first one
  // still allows putting the file back.
  int probe = dup(file->fd);
  if (probe < 0) file->FailAfterRestore(errno);
  if (close(probe) != 0) file->FailAfterRestore(errno);
}

void SetArchiveWriteForTesting(ArchiveWrite write) { archiveWrite = write; }

void ReportChannel::FormFeed() {
  PutChar(kFormFeed);
  EndLine();
}

void ReportChannel::PutChar(std::uint8_t character) {
  if (file_ == nullptr) Fail(kBadFileNumber);
  if (column_ > Width()) EndLine();
  pending_.push_back(static_cast<char>(character));
  ++column_;
}

void ReportChannel::EndLine() {
  if (file_ == nullptr) Fail(kBadFileNumber);
  pending_.append("\r\n");
  column_ = 1;
}

}  // namespace morv
