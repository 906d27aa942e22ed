// The writers over a text sink: the room check, pictures without it, and TabTo. A small sink
// of any width keeps the lines it receives, so the screen's 80 columns and the archive's 255
// are checked the same way.

#include "console/writers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morv {
namespace {

// Keeps received characters as a list of strings, so a test can compare whole lines after calling
// the writers. The column is not stored but derived from the length of the last line, which is why
// the list must never be empty. A full line reports width + 1, and the next line begins only when
// another character or a line end arrives. The tests place the cursor, write, and check where text
// was moved, split or padded.
class LineSink final : public TextSink {
 public:
  explicit LineSink(int width) : width_(width) {}

  int Column() const override { return static_cast<int>(lines.back().size()) + 1; }
  int Width() const override { return width_; }
  void PutChar(std::uint8_t character) override {
    if (Column() > width_) lines.emplace_back();
    lines.back() += static_cast<char>(character);
  }
  void EndLine() override { lines.emplace_back(); }

  // Puts the cursor in a column of a fresh line.
  void StartAt(int column) { lines.assign(1, std::string(column - 1, '.')); }

  std::vector<std::string> lines{""};

 private:
  int width_;
};

TEST(RoomCheck, MovesANumberThatDoesNotFitToTheNextLine) {
  LineSink sink(80);
  sink.StartAt(79);
  // The number takes three places, with a blank before and after the digit. From column 79 only
  // two are left; from column 78 it fills the line exactly.
  WriteNumber(sink, 5);
  ASSERT_EQ(sink.lines.size(), 2u);
  EXPECT_EQ(sink.lines[1], " 5 ");

  sink.StartAt(78);
  WriteNumber(sink, 5);
  ASSERT_EQ(sink.lines.size(), 1u);
  EXPECT_EQ(sink.lines[0].substr(77), " 5 ");
  EXPECT_EQ(sink.Column(), 81);
}

TEST(RoomCheck, MovesATextLongerThanTheRoomLeft) {
  LineSink sink(80);
  sink.StartAt(79);
  WriteText(sink, "abc");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(78, '.'), "abc"}));
}

TEST(RoomCheck, WritesALongTextInColumnOneWhereItIs) {
  LineSink sink(80);
  // Moving down gains nothing from column 1, so the sink itself splits the text after 80
  // characters, with no empty line first.
  WriteText(sink, std::string(85, 'x'));
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(80, 'x'), "xxxxx"}));
}

TEST(RoomCheck, LineOfExactlyTheWidthTakesOneRow) {
  LineSink sink(80);
  WriteLine(sink, std::string(80, 'x'));
  WriteText(sink, "next");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(80, 'x'), "next"}));
}

TEST(RoomCheck, UsesTheWidthOfTheSink) {
  LineSink archive(255);
  archive.StartAt(100);
  WriteText(archive, std::string(150, 'x'));
  // The text ends in column 249 and "-2.5 " takes 250 to 254, so it still fits within 255.
  WriteNumberLine(archive, -2.5f);
  ASSERT_EQ(archive.lines.size(), 2u);
  EXPECT_EQ(archive.lines[0], std::string(99, '.') + std::string(150, 'x') + "-2.5 ");
  EXPECT_EQ(archive.lines[1], "");
}

TEST(Pictures, MakeNoRoomCheck) {
  LineSink sink(80);
  sink.StartAt(79);
  // The picture gives the five characters " 12.3"; two fit in columns 79 and 80 and the rest run
  // over.
  WriteUsingLine(sink, "###.#", {12.25f});
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(78, '.') + " 1", "2.3", ""}));
}

TEST(TabTo, WritesBlanksUpToTheColumn) {
  LineSink sink(80);
  WriteText(sink, "ab");
  TabTo(sink, 6);
  WriteText(sink, "c");
  TabTo(sink, 7);  // already there
  WriteText(sink, "d");
  EXPECT_EQ(sink.lines[0], "ab   cd");
}

TEST(TabTo, EndsTheLineWhenTheCursorIsBeyondTheColumn) {
  LineSink sink(80);
  WriteText(sink, "abcdef");
  // The cursor is at column 7, so a new line starts and two blanks lead to column 3.
  TabTo(sink, 3);
  WriteText(sink, "x");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"abcdef", "  x"}));
}

TEST(TabTo, TakesAColumnBeyondTheLineAsItsLast) {
  LineSink sink(80);
  // Column 200 is taken as 80, and 79 blanks put the cursor there without ending the line.
  TabTo(sink, 200);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{std::string(79, ' ')}));
}

}  // namespace
}  // namespace morv
