#include "archive/archive_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/files.h"
#include "support/golden_reports.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

struct ReportShape {
  std::size_t pages;
  ReportKind kind;
  std::string job;
  std::vector<int> numbers;
};

struct ArchiveCase {
  const char* name;
  std::string bytes;
  std::size_t leadingPages;
  std::vector<ReportShape> reports;
};

const std::vector<int> kFullReport = {0, 1, 2, 3, 4};

std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(ArchiveReaderTest, SplitsReportsAndPages) {
  const ReportShape circular{5, ReportKind::Circular, "Pendio di prova", kFullReport};
  const ReportShape general{5, ReportKind::General, "Verifica di prova", kFullReport};
  const ReportShape shortCircular{2, ReportKind::Circular, "Pendio di prova", {3, 4}};
  const std::vector<ArchiveCase> cases = {
      {"one circular report", CircularReport(), 0, {circular}},
      {"a general report after a circular one",
       CircularReport() + GeneralWaterReport(),
       0,
       {circular, general}},
      {"two general reports", GeneralReport() + GeneralWaterReport(), 0, {general, general}},
      {"a further trial circle's short report",
       CircularReport() + ShortCircularReport(),
       0,
       {circular, shortCircular}},
      {"text the file held before", "Appunti\r\n\r\n" + CircularReport(), 1, {circular}},
      {"an end-of-file mark left after the report", CircularReport() + "\x1a", 0, {circular}},
      {"line ends of a line feed alone", WithoutCarriageReturns(CircularReport()), 0, {circular}},
  };
  for (const ArchiveCase& row : cases) {
    SCOPED_TRACE(row.name);
    const ArchiveReading reading = ParseArchive(row.bytes);
    ASSERT_EQ(reading.problem, ArchiveProblem::None) << reading.why;
    EXPECT_EQ(reading.archive.leadingPages.size(), row.leadingPages);
    ASSERT_EQ(reading.archive.reports.size(), row.reports.size());
    for (std::size_t index = 0; index < row.reports.size(); ++index) {
      const ArchiveReport& report = reading.archive.reports[index];
      EXPECT_EQ(report.pages.size(), row.reports[index].pages) << "report " << index + 1;
      EXPECT_EQ(report.kind, row.reports[index].kind) << "report " << index + 1;
      EXPECT_EQ(report.jobDescription, row.reports[index].job) << "report " << index + 1;
      std::vector<int> numbers;
      for (const ArchivePage& page : report.pages) numbers.push_back(page.number);
      EXPECT_EQ(numbers, row.reports[index].numbers) << "report " << index + 1;
    }
  }
}

// Every line of the archive lands on exactly one page, in order: nothing is lost or repeated
// where a report starts inside what the form feeds made one page.
TEST(ArchiveReaderTest, PagesHoldEveryLineOnce) {
  const std::string bytes = CircularReport() + GeneralWaterReport();
  const ArchiveReading reading = ParseArchive(bytes);
  std::string joined;
  bool first = true;
  for (const ArchiveReport& report : reading.archive.reports) {
    for (const ArchivePage& page : report.pages) {
      if (!first && page.number != 0) joined += "\f\r\n";
      first = false;
      for (const std::string& line : page.lines) joined += line + "\r\n";
    }
  }
  EXPECT_EQ(joined, bytes);
}

TEST(ArchiveReaderTest, RefusesWhatIsNoArchive) {
  const struct {
    const char* name;
    std::string bytes;
    ArchiveProblem problem;
  } cases[] = {
      {"an empty file", "", ArchiveProblem::NoReport},
      {"text without a report heading", "Lettera\r\nal committente\r\n", ArchiveProblem::NoReport},
      {"binary data", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), ArchiveProblem::Binary},
      {"a report with a zero byte inside",
       CircularReport() + std::string(1, '\0') + CircularReport(), ArchiveProblem::Binary},
      {"an end-of-file mark far from the end", "\x1a" + CircularReport(), ArchiveProblem::Binary},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const ArchiveReading reading = ParseArchive(row.bytes);
    EXPECT_EQ(reading.problem, row.problem);
    EXPECT_TRUE(reading.why.starts_with("non e' un archivio di MORV")) << reading.why;
  }
}

class CountReportsTest : public TempDirectoryTest {};

TEST_F(CountReportsTest, CountsFullAndShortReports) {
  const auto archive = directory_ / "ARCHIVIO.TXT";
  EXPECT_EQ(CountReports(archive), 0);
  WriteBytes(archive, CircularReport());
  EXPECT_EQ(CountReports(archive), 1);
  WriteBytes(archive,
             CircularReport() + ShortCircularReport() + ShortCircularReport() + GeneralReport());
  EXPECT_EQ(CountReports(archive), 4);
  WriteBytes(archive, "nessun rapporto\r\n");
  EXPECT_EQ(CountReports(archive), 0);
  EXPECT_EQ(ReadArchive(directory_).problem, ArchiveProblem::Unreadable);
}

}  // namespace
}  // namespace morv::test
