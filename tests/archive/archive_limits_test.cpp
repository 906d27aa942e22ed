// What the archive reader refuses before it reads a file whole: anything but a regular file,
// a file far too large to be an archive, binary data at the start, and an archive whose last
// append is still pending.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "archive/archive_reader.h"
#include "support/files.h"
#include "support/golden_reports.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

class ArchiveLimitsTest : public TempDirectoryTest {};

// Legal text of any length within 64 MB was divided whole into pages and lines, some 40 times
// its size in memory: past the stated number of pages or lines the archive is refused with
// the bound, before it is divided; up to it, it is read.
TEST_F(ArchiveLimitsTest, AnArchiveOfTooManyPagesOrLinesIsRefusedWithItsBound) {
  const ArchiveReading one = ParseArchive(CircularReport());
  ASSERT_EQ(one.problem, ArchiveProblem::None) << one.why;
  const std::size_t reportPages = one.archive.reports.front().pages.size();
  const auto withPages = [&](std::size_t pages) {
    std::string text = CircularReport();
    for (std::size_t page = reportPages; page < pages; ++page) text += "\f\r\nnota\r\n";
    return text;
  };
  const struct {
    const char* what;
    std::string text;
    ArchiveProblem problem;
    const char* why;
  } cases[] = {
      {"the most pages", withPages(kMostArchivePages), ArchiveProblem::None, ""},
      {"one page more", withPages(kMostArchivePages + 1), ArchiveProblem::TooLong,
       "troppo lungo per un archivio di MORV (oltre 10000 pagine)"},
      {"form feed lines only",
       CircularReport() +
           [] {
             std::string lines;
             for (int page = 0; page < 100000; ++page) lines += "\f\r\n";
             return lines;
           }(),
       ArchiveProblem::TooLong, "(oltre 10000 pagine)"},
      {"line ends only",
       CircularReport() +
           [] {
             std::string lines;
             for (int line = 0; line < 2000000; ++line) lines += "\r\n";
             return lines;
           }(),
       ArchiveProblem::TooLong, "troppo lungo per un archivio di MORV (oltre 1000000 righe)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ArchiveReading reading = ParseArchive(c.text);
    EXPECT_EQ(reading.problem, c.problem) << reading.why;
    EXPECT_NE(reading.why.find(c.why), std::string::npos) << reading.why;
  }
}

TEST_F(ArchiveLimitsTest, RefusesWhatCannotBeAnArchiveBeforeReadingIt) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& path)> make;
    ArchiveProblem problem;
    const char* why;
  };
  const Case cases[] = {
      {"a pipe without a writer",
       [](const std::filesystem::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0666), 0); },
       ArchiveProblem::Unreadable, "non e' un file normale"},
      {"a directory",
       [](const std::filesystem::path& path) { std::filesystem::create_directory(path); },
       ArchiveProblem::Unreadable, "e' una cartella"},
      {"a missing file", [](const std::filesystem::path&) {}, ArchiveProblem::Unreadable,
       "file non trovato"},
      {"binary data at the start of a long file",
       [](const std::filesystem::path& path) {
         WriteBytes(path, std::string(10, '\x01') + CircularReport());
       },
       ArchiveProblem::Binary, "dati binari"},
      {"an archive with its journal beside it",
       [](const std::filesystem::path& path) {
         WriteBytes(path, CircularReport());
         WriteBytes(path.string() + "-journal", "MORV journal 2 ");
       },
       ArchiveProblem::Unreadable, "la prossima esecuzione di MORV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path path = std::filesystem::canonical(directory_) / "PENDIO.ARC";
    std::filesystem::remove_all(path);
    std::filesystem::remove(path.string() + "-journal");
    c.make(path);
    const ArchiveReading reading = ReadArchive(path);
    EXPECT_EQ(reading.problem, c.problem);
    EXPECT_NE(reading.why.find(c.why), std::string::npos) << reading.why;
  }
  const std::filesystem::path path = directory_ / "PENDIO.ARC";
  std::filesystem::remove(path.string() + "-journal");
  WriteBytes(path, CircularReport());
  EXPECT_EQ(ReadArchive(path).problem, ArchiveProblem::None);
}

// A sparse file of 2 GB is refused by its size, in a child whose peak memory shows that it was
// never read.
TEST_F(ArchiveLimitsTest, HugeSparseFileIsRefusedWithinBoundedMemory) {
  const std::filesystem::path path = directory_ / "enorme.arc";
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, off_t{2} << 30), 0);
    // Text at the start, so that only the size can tell.
    const std::string text = CircularReport();
    ASSERT_EQ(pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
    close(fd);
  }
  const pid_t child = fork();
  if (child == 0) {
    const ArchiveReading reading = ReadArchive(path);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const bool refused =
        reading.problem == ArchiveProblem::Binary && reading.why.find("64 MB") != std::string::npos;
    // Peak resident memory in KB: far below the file's size.
    _exit(refused && usage.ru_maxrss < 512 * 1024 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A run writing its report holds the exclusive lock; the reader waits for it and then reads
// the whole archive.
TEST_F(ArchiveLimitsTest, ReaderWaitsForAWriterToFinish) {
  const std::filesystem::path path = directory_ / "PENDIO.ARC";
  WriteBytes(path, CircularReport());
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    const int fd = open(path.c_str(), O_RDWR | O_APPEND);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "L", 1);
    usleep(200 * 1000);
    (void)!write(fd, ShortCircularReport().data(), ShortCircularReport().size());
    _exit(0);
  }
  char any;
  ASSERT_EQ(read(ready[0], &any, 1), 1);
  const ArchiveReading reading = ReadArchive(path);
  waitpid(writer, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(reading.problem, ArchiveProblem::None) << reading.why;
  EXPECT_EQ(reading.archive.reports.size(), 2u);
}

}  // namespace
}  // namespace morv::test
