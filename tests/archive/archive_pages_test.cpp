// Where the archive reader puts a page break, a report's start and the end of the text, in
// the places an archive written by hand or by another program differs from ours.

#include <gtest/gtest.h>

#include <string>

#include "archive/archive_reader.h"
#include "archive/report_channel.h"
#include "report/report_text.h"
#include "support/golden_reports.h"

namespace morv::test {
namespace {

// The page 4 of the circular worked example alone, with the page break before it.
std::string LastCircularPage() {
  const std::string full = CircularReport();
  return full.substr(full.rfind("\f\r\n"));
}

TEST(ArchivePagesTest, TextAfterAFormFeedOpensTheNextPage) {
  const ArchiveReading reading = ParseArchive(CircularReport() + "\fAppunti finali\r\nfine\r\n");
  ASSERT_EQ(reading.problem, ArchiveProblem::None) << reading.why;
  ASSERT_EQ(reading.archive.reports.size(), 1u);
  const ArchiveReport& report = reading.archive.reports.front();
  ASSERT_EQ(report.pages.size(), 6u);
  EXPECT_EQ(report.pages.back().lines, (std::vector<std::string>{"Appunti finali", "fine"}));
}

TEST(ArchivePagesTest, APageNumberedAsThePreviousOneStartsAReport) {
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::size_t> pages;
  } cases[] = {
      {"page 4 after page 4", CircularReport() + LastCircularPage(), {5, 1}},
      {"page 3 after page 4", CircularReport() + ShortCircularReport(), {5, 2}},
  };
  for (const auto& row : cases) {
    const ArchiveReading reading = ParseArchive(row.bytes);
    ASSERT_EQ(reading.problem, ArchiveProblem::None) << row.what;
    std::vector<std::size_t> pages;
    for (const ArchiveReport& report : reading.archive.reports)
      pages.push_back(report.pages.size());
    EXPECT_EQ(pages, row.pages) << row.what;
  }
}

// A mark ends the text only among the last 128 bytes, as the dialogue looks for it when it
// appends; an earlier one is a control character in the text.
TEST(ArchivePagesTest, OnlyAnEndMarkAmongTheLast128BytesEndsTheText) {
  const struct {
    std::size_t marks;
    ArchiveProblem problem;
  } cases[] = {
      {1, ArchiveProblem::None}, {128, ArchiveProblem::None}, {129, ArchiveProblem::Binary}};
  for (const auto& row : cases) {
    const ArchiveReading reading =
        ParseArchive(CircularReport() + std::string(row.marks, kEndOfFileMark));
    EXPECT_EQ(reading.problem, row.problem) << row.marks << " marks";
  }
}

// A full report's cover is its 20 empty lines and its heading; an empty line before them
// stays with the page before.
TEST(ArchivePagesTest, ACoverTakesItsOwnEmptyLinesOnly) {
  const ArchiveReading reading = ParseArchive(CircularReport() + "\r\n" + GeneralReport());
  ASSERT_EQ(reading.problem, ArchiveProblem::None) << reading.why;
  ASSERT_EQ(reading.archive.reports.size(), 2u);
  const std::vector<std::string>& before = reading.archive.reports[0].pages.back().lines;
  ASSERT_GE(before.size(), 2u);
  EXPECT_EQ(before.back(), "");
  EXPECT_NE(before[before.size() - 2], "");
  const std::vector<std::string>& cover = reading.archive.reports[1].pages.front().lines;
  std::size_t empty = 0;
  while (empty < cover.size() && cover[empty].empty()) ++empty;
  EXPECT_EQ(empty, static_cast<std::size_t>(kCoverEmptyLines));
}

}  // namespace
}  // namespace morv::test
