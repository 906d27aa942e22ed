#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/pictures.h"
#include "drawing/worked_examples.h"
#include "support/files.h"
#include "support/golden_reports.h"
#include "support/shell_command.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

bool HavePoppler() { return HaveTool("pdfinfo") && HaveTool("pdftotext"); }

// The lines of a text that hold anything, each with its runs of blanks made one blank and no
// blank at either end; form feeds count as blanks.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  std::string line;
  while (std::getline(stream, line)) {
    std::string collapsed;
    for (const char character : line) {
      const bool blank =
          character == ' ' || character == '\f' || character == '\r' || character == '\t';
      if (!blank)
        collapsed += character;
      else if (!collapsed.empty() && collapsed.back() != ' ')
        collapsed += ' ';
    }
    if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (!collapsed.empty()) lines.push_back(collapsed);
  }
  return lines;
}

std::string InfoField(const std::string& info, const std::string& field) {
  const std::size_t start = info.find(field + ":");
  if (start == std::string::npos) return "";
  const std::size_t value = info.find_first_not_of(' ', start + field.size() + 1);
  return info.substr(value, info.find('\n', value) - value);
}

class PrintArchiveTest : public TempDirectoryTest {
 protected:
  std::string Path(const std::string& name) const { return (directory_ / name).string(); }

  int Print(const std::string& archive, const std::string& plots = "") {
    messages_.str("");
    return PrintArchive({Path(archive), plots, Path("OUT.pdf")}, messages_);
  }
  std::string Info() const { return Output("pdfinfo '" + Path("OUT.pdf") + "' 2>/dev/null"); }
  std::string Text() const {
    return Output("pdftotext -layout '" + Path("OUT.pdf") + "' - 2>/dev/null");
  }
  // Only the archive, the drawings and OUT.pdf: no temporary file stays behind.
  std::size_t FilesInDirectory() const {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory_))
      ++count;
    return count;
  }

  std::ostringstream messages_;
};

TEST_F(PrintArchiveTest, TwoReportsGiveTheirPagesAndTextBack) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  const std::string archive = CircularReport() + GeneralWaterReport();
  WriteBytes(Path("ARCHIVIO.TXT"), archive);
  ASSERT_EQ(Print("ARCHIVIO.TXT"), 0) << messages_.str();
  const std::string info = Info();
  EXPECT_EQ(InfoField(info, "Pages"), "10");
  EXPECT_EQ(InfoField(info, "Title"), "Pendio di prova");
  EXPECT_EQ(InfoField(info, "Page size"), "595.28 x 841.89 pts (A4)");
  EXPECT_EQ(TextLines(Text()), TextLines(archive));
  EXPECT_EQ(ReadBytes(Path("ARCHIVIO.TXT")), archive);
  EXPECT_EQ(FilesInDirectory(), 2u);
}

TEST_F(PrintArchiveTest, EachReportsDrawingFollowsItsLastPage) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  WriteBytes(Path("ARCHIVIO.TXT"), CircularReport() + ShortCircularReport() + GeneralWaterReport());
  std::filesystem::create_directory(Path("disegni"));
  std::string why;
  // The short report, the second, has no drawing of its own in the folder.
  ASSERT_TRUE(WriteCircularDrawing(CircularWorkedExample(), Path("disegni/001-circolare"), why));
  ASSERT_TRUE(WriteGeneralDrawing(GeneralWorkedExample(), Path("disegni/003-generale"), why));
  ASSERT_EQ(Print("ARCHIVIO.TXT", Path("disegni")), 0) << messages_.str();
  EXPECT_EQ(InfoField(Info(), "Pages"), "14");
  const std::vector<std::string> lines = TextLines(Text());
  const auto circularPicture = std::find(lines.begin(), lines.end(), "001-circolare.png");
  const auto generalPicture = std::find(lines.begin(), lines.end(), "003-generale.png");
  ASSERT_NE(circularPicture, lines.end());
  ASSERT_NE(generalPicture, lines.end());
  // Right after the verdict of the first report, and at the very end.
  EXPECT_EQ(*std::prev(circularPicture), "IL PENDIO ESAMINATO E' STABILE, C > 1.30");
  EXPECT_EQ(std::next(generalPicture), lines.end());
}

TEST_F(PrintArchiveTest, LinesWiderThanThePageAreSetSmallerAndKeepTheirText) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  std::string archive = CircularReport();
  const std::string longJob = std::string(120, 'x') + " " + std::string(130, 'y');
  for (std::size_t at = archive.find("LAVORO:"); at != std::string::npos;
       at = archive.find("LAVORO:", at + 1))
    archive.insert(at + 7, longJob);
  WriteBytes(Path("ARCHIVIO.TXT"), archive);
  ASSERT_EQ(Print("ARCHIVIO.TXT"), 0) << messages_.str();
  EXPECT_EQ(InfoField(Info(), "Pages"), "5");
  std::string text;
  for (const std::string& line : TextLines(Text())) text += line;
  std::erase(text, ' ');
  std::string expected;
  for (const std::string& line : TextLines(archive)) expected += line;
  std::erase(expected, ' ');
  EXPECT_EQ(text, expected);
}

// The last page made 100 lines longer: 33 lines of page 4 and 100 more fill three sheets.
TEST_F(PrintArchiveTest, APageLongerThanASheetGoesOnToTheNext) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  std::string archive = CircularReport();
  for (int line = 1; line <= 100; ++line)
    archive += "riga aggiunta " + std::to_string(line) + "\r\n";
  WriteBytes(Path("ARCHIVIO.TXT"), archive);
  ASSERT_EQ(Print("ARCHIVIO.TXT"), 0) << messages_.str();
  EXPECT_EQ(InfoField(Info(), "Pages"), "7");
  EXPECT_EQ(TextLines(Text()), TextLines(archive));
}

// Code page 437 as such: 0x85 is a-grave, in the text and in the title.
TEST_F(PrintArchiveTest, CodePage437IsReadAsSuch) {
  if (!HavePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext are not installed";
  std::string archive = CircularReport();
  for (std::size_t at = archive.find("LAVORO:"); at != std::string::npos;
       at = archive.find("LAVORO:", at + 1))
    archive.replace(at, 22, "LAVORO:Citt\x85 alta");
  WriteBytes(Path("ARCHIVIO.TXT"), archive);
  ASSERT_EQ(Print("ARCHIVIO.TXT"), 0) << messages_.str();
  EXPECT_EQ(InfoField(Info(), "Title"), "Citt\u00e0 alta");
  const std::vector<std::string> lines = TextLines(Text());
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "LAVORO:Citt\u00e0 alta"), 5);
}

TEST_F(PrintArchiveTest, WhatIsNoArchiveIsRefusedWithNothingWritten) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"binary data", std::string("\x7f"
                                  "ELF\x02\x01\x01\0\0\0",
                                  10)},
      {"text without a report heading", "Relazione geotecnica\r\n"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    WriteBytes(Path("ALTRO.TXT"), row.bytes);
    EXPECT_EQ(Print("ALTRO.TXT"), 65);
    EXPECT_TRUE(messages_.str().find("non e' un archivio di MORV") != std::string::npos)
        << messages_.str();
    EXPECT_FALSE(std::filesystem::exists(Path("OUT.pdf")));
    EXPECT_EQ(FilesInDirectory(), 1u);
  }
}

TEST_F(PrintArchiveTest, MissingArchiveAndUnwritableOutputHaveTheirOwnCodes) {
  EXPECT_EQ(Print("MANCA.TXT"), 66);
  WriteBytes(Path("ARCHIVIO.TXT"), CircularReport());
  std::ostringstream messages;
  EXPECT_EQ(PrintArchive({Path("ARCHIVIO.TXT"), "", Path("manca/OUT.pdf")}, messages), 73);
  EXPECT_FALSE(messages.str().empty());
  EXPECT_EQ(PrintArchive({Path("ARCHIVIO.TXT"), "", Path("./ARCHIVIO.TXT")}, messages), 73);
  EXPECT_EQ(ReadBytes(Path("ARCHIVIO.TXT")), CircularReport());
  EXPECT_EQ(FilesInDirectory(), 1u);
}

}  // namespace
}  // namespace morv::test
