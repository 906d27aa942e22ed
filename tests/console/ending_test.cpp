// The three ends of a run: the error stop's rows, the keyboard interrupt, the normal end,
// and the exit code of each.

#include "console/ending.h"

#include <gtest/gtest.h>

#include <new>
#include <regex>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/line_entry.h"
#include "console/writers.h"
#include "support/screen_text.h"
#include "support/scripted_presenter.h"

namespace morv {
namespace {

using test::Rows;
using test::ScriptedPresenter;

class EndingTest : public ::testing::Test {
 protected:
  EndingTest() { console.InitScreen(); }

  std::string FinalRow(int row) const { return Rows(presenter.finalScreen).at(row - 1); }

  ScriptedPresenter presenter;
  Console console{presenter};
};

const std::regex kStepLine("(.*) nel modulo MORV     all'indirizzo ([0-9A-F]{4}):([0-9A-F]{4})");

TEST_F(EndingTest, ErrorStopShowsTheMessageAndTheStepThenWaitsForAKey) {
  presenter.Type("any key");
  const int code = RunToEnd(console, [&] {
    console.MoveCursor(3, 1);
    WriteText(console, "abc");
    Fail(message::kDivisionByZero);
  });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(FinalRow(3), "abc");
  std::smatch step;
  const std::string line = FinalRow(4);
  ASSERT_TRUE(std::regex_match(line, step, kStepLine)) << line;
  EXPECT_EQ(step[1], "Divisione per zero");
  EXPECT_EQ(FinalRow(5), "");
  EXPECT_EQ(FinalRow(6), "Premere un tasto per tornare al sistema");
  EXPECT_EQ(console.Row(), 7);
  EXPECT_EQ(console.Column(), 1);
  // The key was waited for, with the screen complete, and taken.
  ASSERT_EQ(presenter.screens.size(), 1u);
  EXPECT_EQ(Rows(presenter.screens[0]).at(5), "Premere un tasto per tornare al sistema");
  EXPECT_TRUE(presenter.AllTyped());
}

// The location tells the failing steps apart: the same file keeps its first half, and the
// second half is the line of the step in hexadecimal.
TEST_F(EndingTest, ErrorStopLocationIdentifiesTheStep) {
  std::vector<std::smatch> steps(2);
  std::vector<std::string> lines(2);
  std::vector<unsigned> failingLines(2);
  for (int index = 0; index < 2; ++index) {
    ScriptedPresenter keys;
    Console screen(keys);
    screen.InitScreen();
    RunToEnd(screen, [&] {
      if (index == 0) Fail(message::kOverflow, std::source_location::current());
      failingLines[1] = __LINE__ + 1;
      Fail(message::kOverflow);
    });
    lines[index] = Rows(keys.finalScreen).at(1);
    ASSERT_TRUE(std::regex_match(lines[index], steps[index], kStepLine)) << lines[index];
  }
  EXPECT_EQ(steps[0][2], steps[1][2]);
  EXPECT_NE(steps[0][3], steps[1][3]);
  EXPECT_EQ(std::stoul(steps[1][3], nullptr, 16), failingLines[1]);
}

TEST_F(EndingTest, InterruptDuringAnEntryShowsInterruzioneAtTheCursor) {
  presenter.Press(Key{KeyCode::Character, '1'});
  presenter.Press(Key{KeyCode::Character, '2'});
  presenter.Press(Key{KeyCode::Interrupt});
  presenter.Type("");
  const int code = RunToEnd(console, [&] { ReadNumber(console, "n = "); });
  EXPECT_EQ(code, 2);
  EXPECT_EQ(FinalRow(1), "n = 12*Interruzione*");
  EXPECT_EQ(FinalRow(2), "Premere un tasto per tornare al sistema");
  EXPECT_EQ(FinalRow(3), "");
  EXPECT_EQ(console.Row(), 3);
  EXPECT_TRUE(presenter.AllTyped());
}

// With no key left to press, the error stop still ends; it does not wait again.
TEST_F(EndingTest, EndOfInputAtTheLastKeyEndsTheRun) {
  const int code = RunToEnd(console, [&] { Fail(message::kIllegalCall); });
  EXPECT_EQ(code, 3);
  EXPECT_EQ(FinalRow(4), "Premere un tasto per tornare al sistema");
  EXPECT_EQ(presenter.screens.size(), 1u);
}

TEST_F(EndingTest, NormalEndWritesNothingAndReturnsZero) {
  const int code = RunToEnd(console, [&] {
    WriteLine(console, "ultima riga");
    EndProgram();
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(presenter.finalScreen, GridText(console.page()));
  EXPECT_EQ(FinalRow(1), "ultima riga");
  EXPECT_EQ(FinalRow(2), "");
  EXPECT_TRUE(presenter.screens.empty());
  // A dialogue that simply returns ends the same way.
  EXPECT_EQ(RunToEnd(console, [] {}), 0);
}

TEST_F(EndingTest, AnyOtherExceptionIsAnErrorStopWithoutAMessageOfItsOwn) {
  const int code = RunToEnd(console, [] { throw std::bad_alloc(); });
  EXPECT_EQ(code, 3);
  std::smatch step;
  const std::string line = FinalRow(2);
  ASSERT_TRUE(std::regex_match(line, step, kStepLine)) << line;
  EXPECT_EQ(step[1], "Errore non visualizzabile");
}

}  // namespace
}  // namespace morv
