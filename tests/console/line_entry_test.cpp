// The line entry: what an entry is read as, the refusal's rows on the screen, and the
// editing keys, typed through the scripted presenter onto a real console.

#include "console/line_entry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/screen_picture.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"
#include "system/failure.h"

namespace morv {
namespace {

using test::Rows;
using test::ScriptedPresenter;

struct NumberCase {
  std::string typed;
  EntryVerdict verdict;
  float value;
};

TEST(ParseNumber, ReadsTheDecimalFormWithBlanksAnywhere) {
  const std::vector<NumberCase> cases = {
      {"", EntryVerdict::Accepted, 0},
      {"   ", EntryVerdict::Accepted, 0},
      {"1 000", EntryVerdict::Accepted, 1000},
      {" -3.5 ", EntryVerdict::Accepted, -3.5f},
      {"- 3 . 5", EntryVerdict::Accepted, -3.5f},
      {"\t1\t2", EntryVerdict::Accepted, 12},
      {"+.5", EntryVerdict::Accepted, 0.5f},
      {"5.", EntryVerdict::Accepted, 5},
      {"2e3", EntryVerdict::Accepted, 2000},
      {"1D2", EntryVerdict::Accepted, 100},
      {"1d-2", EntryVerdict::Accepted, 0.01f},
      {"25E+1", EntryVerdict::Accepted, 250},
      {"0.1", EntryVerdict::Accepted, 0.1f},
      {"000.00", EntryVerdict::Accepted, 0},
      {"-0", EntryVerdict::Accepted, 0},
      {"0e999999999999", EntryVerdict::Accepted, 0},
  };
  for (const NumberCase& row : cases) {
    const NumberEntry entry = ParseNumber(row.typed);
    EXPECT_EQ(entry.verdict, row.verdict) << "typed \"" << row.typed << "\"";
    EXPECT_EQ(entry.value, row.value) << "typed \"" << row.typed << "\"";
  }
}

TEST(ParseNumber, RefusesAnythingButOneNumber) {
  for (const std::string typed :
       {"1,5", "1,", "abc", "12a", "1.2.3", "1e", "1e+", "e5", ".", "-", "+-1", "1e2.5", "3 4,"}) {
    EXPECT_EQ(ParseNumber(typed).verdict, EntryVerdict::Invalid) << "typed \"" << typed << "\"";
  }
}

// The decimal number is rounded once, to the nearest float; only what rounds beyond the
// largest float is an overflow, and what is too small to hold becomes 0 or a tiny value.
TEST(ParseNumber, RoundsOnceToSinglePrecision) {
  const std::vector<NumberCase> cases = {
      {"1E40", EntryVerdict::Overflow, 0},
      {"-1E40", EntryVerdict::Overflow, 0},
      {"3.5e38", EntryVerdict::Overflow, 0},
      {"1e999999999999", EntryVerdict::Overflow, 0},
      {"3.4028235e38", EntryVerdict::Accepted, FLT_MAX},
      {"1e-50", EntryVerdict::Accepted, 0},
      {"1.4e-45", EntryVerdict::Accepted, FLT_TRUE_MIN},
      {"16777217", EntryVerdict::Accepted, 16777216},
      // Just above the half between 1 and the next float: rounding through a double first
      // would land on the half itself and then go down to 1.
      {"1.00000005960464477539062500001", EntryVerdict::Accepted, 1.00000012f},
  };
  for (const NumberCase& row : cases) {
    const NumberEntry entry = ParseNumber(row.typed);
    EXPECT_EQ(entry.verdict, row.verdict) << "typed \"" << row.typed << "\"";
    if (row.verdict == EntryVerdict::Accepted) {
      EXPECT_EQ(entry.value, row.value) << "typed \"" << row.typed << "\"";
    }
  }
}

struct TextCase {
  std::string typed;
  EntryVerdict verdict;
  std::string text;
};

TEST(ParseText, TakesOneItemQuotedOrNot) {
  const std::vector<TextCase> cases = {
      {"", EntryVerdict::Accepted, ""},
      {"    ", EntryVerdict::Accepted, ""},
      {"  Via Roma 3  ", EntryVerdict::Accepted, "Via Roma 3"},
      {"\tA.DAT", EntryVerdict::Accepted, "A.DAT"},
      {"Rossi, Bianchi", EntryVerdict::Invalid, ""},
      {"abc,", EntryVerdict::Invalid, ""},
      {"\"Rossi, Bianchi\"", EntryVerdict::Accepted, "Rossi, Bianchi"},
      {"  \"  blanks kept \"   ", EntryVerdict::Accepted, "  blanks kept "},
      {"\"open to the end, ", EntryVerdict::Accepted, "open to the end, "},
      {"\"a\" b", EntryVerdict::Invalid, ""},
      {"\"a\",b", EntryVerdict::Invalid, ""},
      {"a \"b\" c", EntryVerdict::Accepted, "a \"b\" c"},
  };
  for (const TextCase& row : cases) {
    const TextEntry entry = ParseText(row.typed);
    EXPECT_EQ(entry.verdict, row.verdict) << "typed \"" << row.typed << "\"";
    EXPECT_EQ(entry.text, row.text) << "typed \"" << row.typed << "\"";
  }
}

class LineEntryTest : public ::testing::Test {
 protected:
  LineEntryTest() { console.InitScreen(); }

  // The text of a screen row, 1 to 25.
  std::string RowText(int row) const { return Rows(GridText(console.page())).at(row - 1); }

  ScriptedPresenter presenter;
  Console console{presenter};
};

TEST_F(LineEntryTest, EchoesAfterThePromptAndEndsTheLine) {
  console.MoveCursor(5, 10);
  console.SetColors(14);
  presenter.Type("12.5");
  EXPECT_EQ(ReadNumber(console, "L (m) = "), 12.5f);
  EXPECT_EQ(RowText(5), std::string(9, ' ') + "L (m) = 12.5");
  EXPECT_EQ(console.page().CellAt(5, 18).colour, 14);
  EXPECT_EQ(console.Row(), 6);
  EXPECT_EQ(console.Column(), 1);
}

// A prompt is written where the cursor stands, even when it does not fit on the row.
TEST_F(LineEntryTest, PromptMakesNoRoomCheck) {
  console.MoveCursor(3, 75);
  presenter.Type("x");
  EXPECT_EQ(ReadText(console, "abcdefghij "), "x");
  EXPECT_EQ(RowText(3), std::string(74, ' ') + "abcdef");
  EXPECT_EQ(RowText(4), "ghij x");
}

TEST_F(LineEntryTest, RefusalLeavesAnEmptyRowAndAsksAgain) {
  console.MoveCursor(18, 1);
  presenter.Type("1,5");
  presenter.Type("7");
  EXPECT_EQ(ReadNumber(console, "n = "), 7);
  EXPECT_EQ(RowText(18), "n = 1,5");
  EXPECT_EQ(RowText(19), "");
  EXPECT_EQ(RowText(20), "Ricominciare da capo");
  EXPECT_EQ(RowText(21), "n = 7");
  EXPECT_EQ(console.Row(), 22);
  // The second prompt is a new entry, pictured by the presenters on its own.
  ASSERT_EQ(presenter.screens.size(), 2u);
  EXPECT_EQ(Rows(GridText(console.page())).size(), 25u);
}

TEST_F(LineEntryTest, OverflowIsNamedBeforeTheRefusal) {
  console.MoveCursor(18, 1);
  presenter.Type("1E40");
  presenter.Type("2");
  EXPECT_EQ(ReadNumber(console, "X="), 2);
  EXPECT_EQ(RowText(19), "");
  EXPECT_EQ(RowText(20), "Overflow");
  EXPECT_EQ(RowText(21), "Ricominciare da capo");
  EXPECT_EQ(RowText(22), "X=2");
}

// Near the bottom the refusal's line ends scroll the screen, so its rows move up with it;
// from row 25 the first line end already lands on row 24, and row 25 keeps the entry.
TEST_F(LineEntryTest, RefusalAtTheBottomScrollsItsRowsUp) {
  struct Case {
    int promptRow;
    std::vector<std::string> rows20To25;
  };
  const std::vector<Case> cases = {
      {22, {"n = 1,5", "", "Ricominciare da capo", "n = 7", "", ""}},
      {24, {"n = 1,5", "", "Ricominciare da capo", "n = 7", "", ""}},
      {25, {"", "", "Ricominciare da capo", "n = 7", "", "n = 1,5"}},
  };
  for (const Case& row : cases) {
    ScriptedPresenter keys({"1,5", "7"});
    Console screen(keys);
    screen.InitScreen();
    screen.MoveCursor(row.promptRow, 1);
    EXPECT_EQ(ReadNumber(screen, "n = "), 7) << "prompt on row " << row.promptRow;
    const std::vector<std::string> all = Rows(GridText(screen.page()));
    EXPECT_EQ(std::vector<std::string>(all.begin() + 19, all.end()), row.rows20To25)
        << "prompt on row " << row.promptRow;
    EXPECT_EQ(screen.Row(), 24) << "prompt on row " << row.promptRow;
  }
}

TEST_F(LineEntryTest, RefusesATextWithACommaAndAcceptsItQuoted) {
  presenter.Type("Rossi, Bianchi");
  presenter.Type("  \"Rossi, Bianchi\"  ");
  EXPECT_EQ(ReadText(console, "Nome: "), "Rossi, Bianchi");
  EXPECT_EQ(RowText(1), "Nome: Rossi, Bianchi");
  EXPECT_EQ(RowText(2), "");
  EXPECT_EQ(RowText(3), "Ricominciare da capo");
  EXPECT_EQ(RowText(4), "Nome:   \"Rossi, Bianchi\"");
}

TEST_F(LineEntryTest, EditingKeysChangeTheEntryAndItsEcho) {
  const auto character = [](char c) {
    return Key{KeyCode::Character, static_cast<std::uint8_t>(c)};
  };
  for (const Key& key :
       {character('1'), character('2'), Key{KeyCode::Left}, character('3'), Key{KeyCode::Home},
        Key{KeyCode::Delete}, Key{KeyCode::End}, character('9'), Key{KeyCode::Left},
        Key{KeyCode::Backspace}, Key{KeyCode::Right}, character('0'), Key{KeyCode::Enter}})
    presenter.Press(key);
  // 12 -> 132 -> 32 -> 329 -> 39 -> 390
  EXPECT_EQ(ReadNumber(console, "? "), 390);
  EXPECT_EQ(RowText(1), "? 390");
}

TEST_F(LineEntryTest, EscapeClearsTheEntryAndItsEcho) {
  for (char c : std::string("123456"))
    presenter.Press(Key{KeyCode::Character, static_cast<std::uint8_t>(c)});
  presenter.Press(Key{KeyCode::Escape});
  presenter.Type("7");
  EXPECT_EQ(ReadNumber(console, "? "), 7);
  EXPECT_EQ(RowText(1), "? 7");
}

TEST_F(LineEntryTest, EntryRunsOnToTheNextRowsUpToItsLongest) {
  const std::string prompt(70, '-');
  const std::string typed = std::string(100, 'a') + std::string(100, 'b') + std::string(60, 'c');
  presenter.Type(typed);
  const std::string entry = typed.substr(0, 255);
  EXPECT_EQ(ReadText(console, prompt), entry);
  EXPECT_EQ(RowText(1), prompt + entry.substr(0, 10));
  EXPECT_EQ(RowText(2), entry.substr(10, 80));
  EXPECT_EQ(RowText(4), entry.substr(170, 80));
  EXPECT_EQ(RowText(5), entry.substr(250));
  EXPECT_EQ(presenter.bells, 5);
  EXPECT_EQ(console.Row(), 6);
}

TEST_F(LineEntryTest, EditingAWrappedEntryMovesItsTailAcrossTheRows) {
  const std::string prompt(75, '-');
  presenter.Type("");  // an empty line first, to start on row 2
  for (char c : std::string("0123456789"))
    presenter.Press(Key{KeyCode::Character, static_cast<std::uint8_t>(c)});
  // Home and two characters inserted push the tail on; a Backspace at the end takes it back.
  for (const Key& key :
       {Key{KeyCode::Home}, Key{KeyCode::Character, 'x'}, Key{KeyCode::Character, 'y'},
        Key{KeyCode::End}, Key{KeyCode::Backspace}, Key{KeyCode::Enter}})
    presenter.Press(key);
  EXPECT_EQ(ReadText(console, "a"), "");
  EXPECT_EQ(ReadText(console, prompt), "xy012345678");
  EXPECT_EQ(RowText(2), prompt + "xy012");
  EXPECT_EQ(RowText(3), "345678");
  EXPECT_EQ(console.Row(), 4);
}

// An entry that passes the end of row 24 scrolls the screen like any text; the line end after
// it scrolls once more.
TEST_F(LineEntryTest, EntryPastRow24ScrollsTheScreen) {
  console.MoveCursor(24, 1);
  const std::string prompt(70, '-');
  presenter.Type("12345678901234567890");
  EXPECT_EQ(ReadText(console, prompt), "12345678901234567890");
  EXPECT_EQ(RowText(22), prompt + "1234567890");
  EXPECT_EQ(RowText(23), "1234567890");
  EXPECT_EQ(RowText(24), "");
  EXPECT_EQ(console.Row(), 24);
}

// Row 25 never scrolls, so an entry there keeps to the rest of its row.
TEST_F(LineEntryTest, EntryOnRow25StopsAtTheEndOfItsRow) {
  console.MoveCursor(25, 1);
  const std::string prompt(70, '-');
  presenter.Type("123456789012345");
  EXPECT_EQ(ReadText(console, prompt), "1234567890");
  EXPECT_EQ(RowText(25), prompt + "1234567890");
  EXPECT_EQ(presenter.bells, 5);
}

// A prompt that fills its row leaves the cursor pending after column 80: the first typed
// character opens the next row, while the Enter of an empty entry moves down only once.
TEST_F(LineEntryTest, PromptFillingItsRowPutsTheEntryOnTheNext) {
  struct Case {
    std::vector<Key> keys;
    std::string entry;
    int rowAfter;
  };
  const Key enter{KeyCode::Enter};
  const Key ok[] = {{KeyCode::Character, 'o'}, {KeyCode::Character, 'k'}};
  const std::vector<Case> cases = {
      {{ok[0], ok[1], enter}, "ok", 3},
      {{enter}, "", 2},
      {{Key{KeyCode::Left}, Key{KeyCode::Escape}, Key{KeyCode::Backspace}, enter}, "", 2},
      {{ok[0], Key{KeyCode::Backspace}, enter}, "", 3},
  };
  const std::string prompt(80, '-');
  for (const Case& row : cases) {
    ScriptedPresenter keys;
    for (const Key& key : row.keys) keys.Press(key);
    Console screen(keys);
    screen.InitScreen();
    EXPECT_EQ(ReadText(screen, prompt), row.entry) << "entry \"" << row.entry << "\"";
    const std::vector<std::string> rows = Rows(GridText(screen.page()));
    EXPECT_EQ(rows[0], prompt);
    EXPECT_EQ(rows[1], row.entry);
    EXPECT_EQ(screen.Row(), row.rowAfter) << "entry \"" << row.entry << "\"";
    EXPECT_EQ(screen.Column(), 1);
  }
}

TEST_F(LineEntryTest, BreakKeyAndTheEndOfInputInterruptTheProgram) {
  presenter.Type("12");
  presenter.Press(Key{KeyCode::Character, '3'});
  presenter.Press(Key{KeyCode::Interrupt});
  EXPECT_EQ(ReadNumber(console, "a "), 12);
  try {
    ReadNumber(console, "b ");
    FAIL() << "the break key did not end the entry";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Interrupt);
  }
  try {
    ReadText(console, "c ");  // nothing more is typed
    FAIL() << "the end of the input did not end the entry";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.kind, EndKind::Interrupt);
  }
}

// Types one long line without keeping it: the keys are made as they are asked for, and the
// page's generation is noted at every key once the entry is full.
class LongLinePresenter final : public Presenter {
 public:
  explicit LongLinePresenter(std::size_t length) : length_(length) {}

  Key NextKey(const Page& page, Wait) override {
    if (given_ > kEntryLength) generations.push_back(page.Generation());
    if (given_ == length_) return Key{KeyCode::Enter};
    ++given_;
    return Key{KeyCode::Character, static_cast<std::uint8_t>('a' + given_ % 26)};
  }
  void Bell() override { ++bells; }

  static constexpr std::size_t kEntryLength = 255;
  std::vector<std::uint64_t> generations;
  std::size_t bells = 0;

 private:
  std::size_t length_;
  std::size_t given_ = 0;
};

// A line of a megabyte into an entry of 255 characters: the rest is refused with the bell,
// one key at a time, and leaves the page as it stood, so the cost grows with the line and
// not with the line times the entry.
TEST(LongLine, CharactersBeyondAFullEntryLeaveThePageAlone) {
  constexpr std::size_t kLength = 1'000'000;
  LongLinePresenter presenter(kLength);
  Console console(presenter);
  console.InitScreen();
  const std::string entry = ReadText(console, "");
  ASSERT_EQ(entry.size(), LongLinePresenter::kEntryLength);
  EXPECT_EQ(entry.substr(0, 3), "bcd");
  EXPECT_EQ(presenter.bells, kLength - LongLinePresenter::kEntryLength);
  ASSERT_FALSE(presenter.generations.empty());
  // The last generation is the Enter's wait, still before the entry's line end.
  EXPECT_EQ(presenter.generations.front(), presenter.generations.back());
}

}  // namespace
}  // namespace morv
