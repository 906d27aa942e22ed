#include "archive/archive_reader.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <thread>

#include "archive/archive_journal.h"
#include "archive/report_channel.h"
#include "archive/report_headings.h"
#include "system/file_descriptor.h"
#include "system/system_reason.h"

namespace morv {

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kBinary = "non e' un archivio di MORV: contiene dati binari";

ArchiveReading Problem(ArchiveProblem problem, std::string why) {
  ArchiveReading reading;
  reading.problem = problem;
  reading.why = std::move(why);
  return reading;
}

// An end-of-file mark still among the last bytes ends the text, as it did for the programs
// that put it there, and only more such marks may follow it.
std::string_view TextBeforeEndMark(std::string_view bytes) {
  const std::size_t reachStart =
      bytes.size() > kEndOfFileReach ? bytes.size() - kEndOfFileReach : 0;
  const std::size_t mark = bytes.find(kEndOfFileMark, reachStart);
  return mark == std::string_view::npos ? bytes : bytes.substr(0, mark);
}

// Text holds no control characters but the line ends, the form feed and the tab.
bool LooksBinary(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char character) {
    const auto code = static_cast<unsigned char>(character);
    return code < 32 && code != '\t' && code != '\n' && code != '\r' && code != kFormFeed;
  });
}

Lines SplitLines(std::string_view text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// The pages as the form feeds divide them. A page break is a line holding only the form feed;
// text after a form feed on the same line is taken as the first line of the next page.
std::vector<Lines> SplitAtFormFeeds(const Lines& lines) {
  std::vector<Lines> pages(1);
  for (const std::string& line : lines) {
    if (!line.starts_with(kFormFeed)) {
      pages.back().push_back(line);
      continue;
    }
    pages.emplace_back();
    if (line.size() > 1) pages.back().push_back(line.substr(1));
  }
  if (pages.back().empty()) pages.pop_back();
  return pages;
}

// The credit line is not compared: its wording belongs to the edition that wrote the report.
bool IsHeadingAt(const Lines& lines, std::size_t index) {
  if (index + kPageHeadingLines > lines.size()) return false;
  return lines[index + 1] == kReportProgramLine && lines[index + 2].empty() &&
         lines[index + 3].starts_with(kFileLabel) && lines[index + 4].starts_with(kJobLabel);
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The N of the "pag. N" line that follows the heading at `heading`, after its empty lines;
// 0 when none follows, as on a cover.
int PageNumberAfterHeading(const Lines& lines, std::size_t heading) {
  std::size_t index = heading + kPageHeadingLines;
  while (index < lines.size() && lines[index].empty()) ++index;
  if (index == lines.size()) return 0;
  const std::string_view text = Trimmed(lines[index]);
  if (!text.starts_with(kPageNumberLabel) || text.size() != kPageNumberLabel.size() + 1) return 0;
  const char digit = text.back();
  return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

// The heading a page opens with, after empty lines only.
std::optional<std::size_t> HeadingOf(const Lines& lines) {
  std::size_t index = 0;
  while (index < lines.size() && lines[index].empty()) ++index;
  if (IsHeadingAt(lines, index)) return index;
  return std::nullopt;
}

// Where, inside a page, a full report starts: its cover follows the previous report's last
// line directly, with no form feed between them.
std::optional<std::size_t> CoverStartInside(const Lines& lines) {
  for (std::size_t index = 1; index < lines.size(); ++index) {
    if (!IsHeadingAt(lines, index) || PageNumberAfterHeading(lines, index) != 0) continue;
    std::size_t start = index;
    while (start > 0 && index - start < kCoverEmptyLines && lines[start - 1].empty()) --start;
    if (start > 0) return start;
  }
  return std::nullopt;
}

std::vector<Lines> SplitAtCovers(std::vector<Lines> pages) {
  std::vector<Lines> result;
  for (Lines& page : pages) {
    while (const auto start = CoverStartInside(page)) {
      result.emplace_back(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(*start));
      page.erase(page.begin(), page.begin() + static_cast<std::ptrdiff_t>(*start));
    }
    result.push_back(std::move(page));
  }
  return result;
}

ReportKind KindOfDataPage(const ArchivePage& page) {
  const auto title = std::find_if(
      page.lines.begin(), page.lines.end(),
      [](const std::string& line) { return Trimmed(line).starts_with(kPageNumberLabel); });
  if (title == page.lines.end() || std::next(title) == page.lines.end()) return ReportKind::Unknown;
  if (*std::next(title) == kCircularDataTitle) return ReportKind::Circular;
  if (*std::next(title) == kGeneralDataTitle) return ReportKind::General;
  return ReportKind::Unknown;
}

ArchiveReport StartReport(const Lines& lines, std::size_t heading) {
  ArchiveReport report;
  report.jobDescription = lines[heading + 4].substr(kJobLabel.size());
  return report;
}

// A report starts at a cover, or at a numbered page that does not follow the page before it
// in its report: a further trial circle writes its pages 3 and 4 after the previous page 4.
Archive GroupIntoReports(std::vector<Lines> pages) {
  Archive archive;
  for (Lines& lines : pages) {
    const std::optional<std::size_t> heading = HeadingOf(lines);
    ArchivePage page;
    page.number = heading ? PageNumberAfterHeading(lines, *heading) : 0;
    if (heading) {
      const bool continues = !archive.reports.empty() && page.number != 0 &&
                             page.number > archive.reports.back().pages.back().number;
      if (!continues) archive.reports.push_back(StartReport(lines, *heading));
    }
    page.lines = std::move(lines);
    if (archive.reports.empty()) {
      archive.leadingPages.push_back(std::move(page));
      continue;
    }
    ArchiveReport& report = archive.reports.back();
    if (page.number == 3 && report.kind == ReportKind::Unknown) report.kind = KindOfDataPage(page);
    report.pages.push_back(std::move(page));
  }
  return archive;
}

std::string TooManyPages() {
  return "troppo lungo per un archivio di MORV (oltre " + std::to_string(kMostArchivePages) +
         " pagine): dividerlo in archivi piu' piccoli";
}

// Why the text has more lines or pages than an archive may, counted before anything is
// divided; "" when it has not. Every page break stands at a line's start. A line longer than
// the archive's 255 columns counts as many lines as it would fill, since a page sets it so.
std::string TooLong(std::string_view text) {
  constexpr std::size_t kWidest = 256;
  std::size_t lines = 0, pages = 1, column = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (at == 0 || text[at - 1] == '\n') {
      ++lines;
      column = 0;
      if (text[at] == kFormFeed) ++pages;
    } else if (++column == kWidest) {
      ++lines;
      column = 0;
    }
  }
  if (lines > kMostArchiveLines)
    return "troppo lungo per un archivio di MORV (oltre " + std::to_string(kMostArchiveLines) +
           " righe): dividerlo in archivi piu' piccoli";
  if (pages > kMostArchivePages) return TooManyPages();
  return {};
}

}  // namespace

ArchiveReading ParseArchive(std::string_view bytes) {
  const std::string_view text = TextBeforeEndMark(bytes);
  const std::string_view afterMark = bytes.substr(text.size());
  const bool onlyMarksAfter = afterMark.find_first_not_of(kEndOfFileMark) == std::string_view::npos;
  if (LooksBinary(text) || !onlyMarksAfter)
    return Problem(ArchiveProblem::Binary, std::string(kBinary));
  if (const std::string why = TooLong(text); !why.empty())
    return Problem(ArchiveProblem::TooLong, why);
  ArchiveReading reading;
  reading.archive = GroupIntoReports(SplitAtCovers(SplitAtFormFeeds(SplitLines(text))));
  std::size_t pages = reading.archive.leadingPages.size();
  for (const ArchiveReport& report : reading.archive.reports) pages += report.pages.size();
  if (pages > kMostArchivePages) return Problem(ArchiveProblem::TooLong, TooManyPages());
  if (reading.archive.reports.empty())
    return Problem(ArchiveProblem::NoReport,
                   "non e' un archivio di MORV: nessuna intestazione di rapporto");
  return reading;
}

namespace {

// Far above any real archive (a report is a few KB), and far below what would strain the
// memory of the machine: the archive is read whole.
constexpr off_t kLargestArchive = off_t{64} << 20;
// The first bytes of a file that decide, when they hold binary data, that it is no archive
// without reading further.
constexpr std::size_t kFirstBytes = 4096;
// How long a reader waits for a run that is writing its report, and between two tries.
constexpr std::chrono::milliseconds kLockPatience{30000};
constexpr std::chrono::milliseconds kLockPoll{50};

// The reason an archive cannot be read: a missing name and a folder are said as a reader meets
// them, every other reason as the program says it for all its files.
std::string ReasonOf(int error) {
  if (error == ENOENT) return "file non trovato";
  if (error == EISDIR) return "e' una cartella, non un archivio";
  return SystemReason(error);
}

// Reads the file from where it stands to its end, at most `limit` bytes more.
bool ReadRest(int fd, std::string& bytes, std::size_t limit) {
  const std::size_t start = bytes.size();
  bytes.resize(start + limit);
  std::size_t done = start;
  while (done < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  bytes.resize(done);
  return true;
}

// The shared lock, so that the archive is never read while a run writes its report. A run
// holds it for a moment only; a reader waits for it, trying without blocking.
bool LockShared(int fd) {
  const auto start = std::chrono::steady_clock::now();
  while (flock(fd, LOCK_SH | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;  // a file system without locks is read as it is
    if (std::chrono::steady_clock::now() - start >= kLockPatience) return false;
    std::this_thread::sleep_for(kLockPoll);
  }
  return true;
}

// The journal of an append that has not been settled, beside the archive's real file.
std::optional<std::string> PendingJournal(const std::filesystem::path& path) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::nullopt;
  std::string journal = JournalPathOf(resolved);
  std::free(resolved);
  struct stat status {};
  if (lstat(journal.c_str(), &status) != 0) return std::nullopt;
  return journal;
}

}  // namespace

ArchiveReading ReadArchive(const std::filesystem::path& path) {
  // A pipe without a writer would block the open, and one with a writer would never end.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return Problem(ArchiveProblem::Unreadable, ReasonOf(errno));
  struct stat status {};
  if (fstat(file.get(), &status) != 0) return Problem(ArchiveProblem::Unreadable, ReasonOf(errno));
  if (S_ISDIR(status.st_mode)) return Problem(ArchiveProblem::Unreadable, ReasonOf(EISDIR));
  if (!S_ISREG(status.st_mode))
    return Problem(ArchiveProblem::Unreadable, "non e' un file normale, non un archivio");
  std::string bytes;
  bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(status.st_size), kFirstBytes));
  if (!ReadRest(file.get(), bytes, kFirstBytes))
    return Problem(ArchiveProblem::Unreadable, ReasonOf(errno));
  // Binary data at the start settle it, whatever follows; an end-of-file mark can only
  // stand among the last bytes.
  const std::size_t decided =
      status.st_size > static_cast<off_t>(kFirstBytes + kEndOfFileReach) ? bytes.size() : 0;
  if (LooksBinary(std::string_view(bytes).substr(0, decided)))
    return Problem(ArchiveProblem::Binary, std::string(kBinary));
  if (status.st_size > kLargestArchive)
    return Problem(ArchiveProblem::Binary, "troppo grande per un archivio di MORV (oltre 64 MB)");
  if (!LockShared(file.get()))
    return Problem(ArchiveProblem::Unreadable,
                   "in uso da un altro programma da oltre 30 secondi; riprovare piu' tardi");
  if (const std::optional<std::string> journal = PendingJournal(path))
    return Problem(ArchiveProblem::Unreadable,
                   "l'ultima aggiunta all'archivio e' rimasta in sospeso (c'e' il giornale " +
                       *journal +
                       "); la prossima esecuzione di MORV su questo archivio la "
                       "sistema, poi si potra' stampare");
  // The size may have changed while the lock was awaited: read to the end, within the limit.
  if (lseek(file.get(), 0, SEEK_SET) != 0)
    return Problem(ArchiveProblem::Unreadable, ReasonOf(errno));
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  if (!ReadRest(file.get(), bytes, static_cast<std::size_t>(kLargestArchive) + 1))
    return Problem(ArchiveProblem::Unreadable, ReasonOf(errno));
  if (bytes.size() > static_cast<std::size_t>(kLargestArchive))
    return Problem(ArchiveProblem::Binary, "troppo grande per un archivio di MORV (oltre 64 MB)");
  return ParseArchive(bytes);
}

int CountReports(const std::filesystem::path& path) {
  // The reports are counted by their headings, whatever else the file holds: a stray byte
  // makes it no archive to print, but the reports around it keep their numbers. The read is
  // bounded as the reader's is, and never waits on a pipe.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.get() < 0) return 0;
  struct stat status {};
  if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return 0;
  if (status.st_size > kLargestArchive) return 0;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(status.st_size));
  if (!ReadRest(file.get(), bytes, static_cast<std::size_t>(kLargestArchive))) return 0;
  const std::string_view text = TextBeforeEndMark(bytes);
  // An archive too long to print is not divided for its count either: its plots are numbered
  // as from an empty archive, and a drawing never replaces another one anyway.
  if (!TooLong(text).empty()) return 0;
  return static_cast<int>(
      GroupIntoReports(SplitAtCovers(SplitAtFormFeeds(SplitLines(text)))).reports.size());
}

}  // namespace morv
