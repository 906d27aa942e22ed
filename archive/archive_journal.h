#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace morv {

// A small file beside the archive, named after it with "-journal", that records what the
// append of one report changes: the archive's old length and the bytes from where the report
// starts to the old end (an end-of-file mark and whatever followed it). It reaches the disk
// before the report is written and goes once the report is on the disk, so an append cut
// short by a kill or a power cut is undone at the next open. Where no journal can be made
// (a directory the user cannot write), the report is written without one.
class ArchiveJournal {
 public:
  explicit ArchiveJournal(std::string archivePath);

  // Puts the archive, open as `fd` and locked, back as a journal left by an append that never
  // ended records, and removes that journal. A journal cut short itself was made before the
  // archive was touched and just goes; a file of that name that is no journal stays. Returns
  // false, with errno set, when the archive cannot be put back.
  bool Recover(int fd);
  // Records the archive's state before a report; false when no journal can be made here.
  bool Record(off_t originalSize, std::string_view overwritten);
  // The report is on the disk, or the archive was put back: the journal goes.
  void Remove();

 private:
  void Discard();

  std::string path_;
  bool recorded_ = false;
};

// Makes a directory entry made or removed in the directory of `path` last as well: without
// it a power cut can undo it although the file's data were flushed. It is done on a
// best-effort basis, since a directory may be open to writes but not to reading.
void SyncDirectoryOf(const std::string& path);

}  // namespace morv
