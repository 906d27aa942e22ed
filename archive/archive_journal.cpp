#include "archive/archive_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <utility>

#include "console/write_all.h"

namespace morv {
namespace {

// The journal: this first line, a line with the old length and the number of bytes kept,
// the kept bytes, and the last line. A journal without its last line was cut short.
constexpr std::string_view kFirstLine = "MORV journal 1\n";
constexpr std::string_view kLastLine = "\nfine\n";
// A journal keeps at most the 128 bytes after an end-of-file mark; anything much longer
// is some other file.
constexpr std::size_t kLongestJournal = 1024;

struct JournalRecord {
  off_t originalSize = 0;
  std::string overwritten;
};

enum class Contents { Whole, CutShort, Foreign };

std::optional<long long> ReadNumber(std::string_view& text, char end) {
  long long value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || stop == text.data() + text.size() || *stop != end || value < 0)
    return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(stop - text.data()) + 1);
  return value;
}

// What a journal's bytes hold. Anything that begins as a journal does but is not whole was
// cut short while it was made.
Contents Parse(std::string_view text, JournalRecord& record) {
  if (!text.starts_with(kFirstLine)) {
    return kFirstLine.starts_with(text) ? Contents::CutShort : Contents::Foreign;
  }
  text.remove_prefix(kFirstLine.size());
  const auto size = ReadNumber(text, ' ');
  const auto kept = size ? ReadNumber(text, '\n') : std::nullopt;
  if (!kept || *kept > *size || text.size() != *kept + kLastLine.size() ||
      !text.ends_with(kLastLine))
    return Contents::CutShort;
  record.originalSize = static_cast<off_t>(*size);
  record.overwritten = std::string(text.substr(0, static_cast<std::size_t>(*kept)));
  return Contents::Whole;
}

bool ReadSmallFile(int fd, std::string& bytes) {
  char buffer[kLongestJournal + 1];
  std::size_t done = 0;
  while (done < sizeof buffer) {
    const ssize_t got = read(fd, buffer + done, sizeof buffer - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.assign(buffer, done);
  return true;
}

// The archive as the record describes it: the kept bytes back in their place, and the old
// length. An archive shorter than where the report began was changed by something else
// since, and is left as it is.
bool PutBack(int fd, const JournalRecord& record) {
  struct stat status {};
  if (fstat(fd, &status) != 0) return false;
  const off_t writeStart = record.originalSize - static_cast<off_t>(record.overwritten.size());
  if (status.st_size < writeStart) return true;
  if (!WriteAllAt(fd, record.overwritten, writeStart)) return false;
  if (ftruncate(fd, record.originalSize) != 0) return false;
  return fsync(fd) == 0;
}

}  // namespace

ArchiveJournal::ArchiveJournal(std::string archivePath)
    : path_(std::move(archivePath) + "-journal") {}

bool ArchiveJournal::Recover(int fd) {
  const int journal = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (journal < 0) return true;
  std::string bytes;
  const bool readable = ReadSmallFile(journal, bytes);
  close(journal);
  if (!readable) return true;
  JournalRecord record;
  switch (Parse(bytes, record)) {
    case Contents::Foreign:
      return true;
    case Contents::Whole:
      if (!PutBack(fd, record)) return false;
      break;
    case Contents::CutShort:
      break;
  }
  Discard();
  return true;
}

bool ArchiveJournal::Record(off_t originalSize, std::string_view overwritten) {
  const std::string bytes = std::string(kFirstLine) + std::to_string(originalSize) + " " +
                            std::to_string(overwritten.size()) + "\n" + std::string(overwritten) +
                            std::string(kLastLine);
  // A file of the journal's name that is none is never written over.
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const bool flushed = WriteAll(fd, bytes) && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!flushed || !closed) {
    Discard();
    return false;
  }
  SyncDirectoryOf(path_);
  recorded_ = true;
  return true;
}

void ArchiveJournal::Remove() {
  if (recorded_) Discard();
}

void ArchiveJournal::Discard() {
  recorded_ = false;
  unlink(path_.c_str());
  SyncDirectoryOf(path_);
}

void SyncDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace morv
