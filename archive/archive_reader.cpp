#include "archive/archive_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "archive/report_channel.h"
#include "archive/report_headings.h"

namespace morv {

namespace {

using Lines = std::vector<std::string>;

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

}  // namespace

ArchiveReading ParseArchive(std::string_view bytes) {
  const std::string_view text = TextBeforeEndMark(bytes);
  const std::string_view afterMark = bytes.substr(text.size());
  const bool onlyMarksAfter = afterMark.find_first_not_of(kEndOfFileMark) == std::string_view::npos;
  if (LooksBinary(text) || !onlyMarksAfter)
    return Problem(ArchiveProblem::Binary, "non e' un archivio di MORV: contiene dati binari");
  ArchiveReading reading;
  reading.archive = GroupIntoReports(SplitAtCovers(SplitAtFormFeeds(SplitLines(text))));
  if (reading.archive.reports.empty())
    return Problem(ArchiveProblem::NoReport,
                   "non e' un archivio di MORV: nessuna intestazione di rapporto");
  return reading;
}

ArchiveReading ReadArchive(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return Problem(ArchiveProblem::Unreadable, "e' una cartella, non un archivio");
  std::ifstream file(path, std::ios::binary);
  if (!file) return Problem(ArchiveProblem::Unreadable, std::strerror(errno));
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) return Problem(ArchiveProblem::Unreadable, "errore di lettura");
  return ParseArchive(bytes);
}

int CountReports(const std::filesystem::path& path) {
  const ArchiveReading reading = ReadArchive(path);
  return static_cast<int>(reading.archive.reports.size());
}

}  // namespace morv
