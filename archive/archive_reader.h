#pragma once

// The archive read back: its pages and the reports they belong to. Nothing here draws, so the
// program can count the reports of an archive without loading the drawing module.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morv {

// One page of the archive: its lines in code page 437, without their line ends.
struct ArchivePage {
  std::vector<std::string> lines;
  int number = 0;  // the N of its "pag. N" line; 0 for a cover or a page of other text
};

enum class ReportKind { Circular, General, Unknown };

// The pages of one report, from its cover (or, for a further trial circle, its page 3) to the
// verdict line that ends it.
struct ArchiveReport {
  std::vector<ArchivePage> pages;
  ReportKind kind = ReportKind::Unknown;
  std::string jobDescription;  // the text after "LAVORO:" on its first heading, code page 437
};

struct Archive {
  // Whatever the file held before its first report, as its own pages.
  std::vector<ArchivePage> leadingPages;
  std::vector<ArchiveReport> reports;
};

enum class ArchiveProblem { None, Unreadable, Binary, NoReport, TooLong };

// The most pages and lines an archive may have (a line wider than 255 columns counting as the
// lines it fills). A report takes six pages and some three hundred
// lines, so ten thousand pages hold over fifteen hundred reports; the bounds keep the pages
// read (and the PDF made of them) within some hundred megabytes, whatever the 64 MB of the
// file hold: a file of line ends or of form feeds only is refused before it is divided.
inline constexpr std::size_t kMostArchivePages = 10000;
inline constexpr std::size_t kMostArchiveLines = 1000000;

struct ArchiveReading {
  ArchiveProblem problem = ArchiveProblem::None;
  std::string why;  // in Italian, when there is a problem
  Archive archive;
};

ArchiveReading ParseArchive(std::string_view bytes);
ArchiveReading ReadArchive(const std::filesystem::path& path);

// How many reports the archive holds: the ordinal of the last report written, counted by the
// report headings even where other bytes make the file no archive. 0 for a file that is
// missing or unreadable, or longer than an archive may be.
int CountReports(const std::filesystem::path& path);

}  // namespace morv
