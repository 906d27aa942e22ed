#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_run.h"

namespace morv {
namespace {

using test::AppendInput;
using test::DrySections;
using test::Golden;
using test::JobAnswers;
using test::RowOf;
using test::TypedSection;
using test::WetSections;

class Dialogue : public test::GeneralRunTest {};

// The wait at which a screen shows `text` on `row`, or -1.
int WaitShowing(const test::GeneralRun& run, int row, const std::string& text, int from = 0) {
  for (int at = from; at < static_cast<int>(run.screens.size()); ++at)
    if (RowOf(run.screens[at], row) == text) return at;
  return -1;
}

constexpr const char* kNPrompt = "inserisci il numero delle sezioni di calcolo.......   N =";

TEST_F(Dialogue, MoreThanSevenSectionsAreRefusedAndTheTableIsKept) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.push_back("S");
  answers.insert(answers.end(), {"7.01", ""});
  AppendInput(answers, "5", {});
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);

  const int warning = WaitShowing(run, 19, "Valori non ammissibili: n.Sezioni > 7");
  ASSERT_GE(warning, 0);
  EXPECT_EQ(RowOf(run.screens[warning], 17), std::string(kNPrompt) + " 7.01");
  EXPECT_EQ(run.pages[warning].CellAt(19, 1).colour, 12);
  // The screen starts again from the header, with the N prompt back on row 17.
  const std::string& again = run.screens[warning + 1];
  EXPECT_EQ(RowOf(again, 2), "PROGRAMMA:MORV/BISHOP/STABILITA' DEI PENDII E FRONTI DI SCAVO");
  EXPECT_EQ(RowOf(again, 17), kNPrompt);
  EXPECT_EQ(RowOf(again, 19), "");
  // The sections typed before the warning were used for the report.
  EXPECT_EQ(Archive(), Golden("worked_example.txt"));
}

// N is taken up to 7 exactly, as typed; anything above it, by however little, is warned about.
TEST_F(Dialogue, SectionCountIsWarnedAboutOnlyAboveSeven) {
  struct Case {
    const char* typed;
    bool warned;
  };
  const Case cases[] = {{"7", false}, {"6.9", false}, {"7.001", true}, {"8", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> answers = JobAnswers();
    answers.push_back(c.typed);
    const auto run = RunGeneral(answers);
    // The wait that follows the N answer.
    ASSERT_GT(run.screens.size(), 5u);
    EXPECT_EQ(RowOf(run.screens[5], 19),
              c.warned ? "Valori non ammissibili: n.Sezioni > 7" : "sezione n.");
  }
}

// Each case types a section number and then x = 11, za = 12, ... q = 18 with N = 5. A number
// that is refused is asked again, and then 11 to 18 are refused as well, being above N.
TEST_F(Dialogue, SectionNumbersChooseTheirSlotOrAreAskedAgain) {
  struct Case {
    const char* typed;
    int slot;
  };
  constexpr int kAskedAgain = -1;
  const Case cases[] = {
      {"1", 1},
      {"2.4", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"5", 5},
      {"0.6", 1},
      {"5.2", kAskedAgain},
      {"6", kAskedAgain},
      {"-1", kAskedAgain},
      {"0.3", kAskedAgain},
      {"0.5", kAskedAgain},
      {"-0.2", kAskedAgain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::vector<std::string> answers = JobAnswers();
    answers.insert(answers.end(),
                   {"5", c.typed, "11", "12", "13", "14", "15", "16", "17", "18", "0", ""});
    const auto run = RunGeneral(answers);
    for (int slot = 0; slot < 8; ++slot) {
      const bool filled = slot == c.slot;
      EXPECT_EQ(run.sections.X[slot], filled ? 11 : 0) << slot;
      EXPECT_EQ(run.sections.q[slot], filled ? 18 : 0) << slot;
    }
  }
}

// The water table never lies below the slip surface.
TEST_F(Dialogue, WaterTableIsRaisedToTheSlipSurface) {
  struct Case {
    const char* zb;
    const char* zu;
    float stored;
  };
  const Case cases[] = {
      {"3", "", 3}, {"-2", "", 0}, {"3", "1", 3}, {"3", "3", 3}, {"3", "4.5", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("zb ") + c.zb + ", zu \"" + c.zu + "\"");
    std::vector<std::string> answers = JobAnswers();
    AppendInput(answers, "2", {{"2", "0", "5", c.zb, c.zu, "1", "2", "3", "4"}});
    answers.push_back("");
    const auto run = RunGeneral(answers);
    EXPECT_EQ(run.sections.zu[2], c.stored);
  }
}

// A correction retypes one section; "S" at the first question writes nothing.
TEST_F(Dialogue, CorrectionRoundChangesOnlyTheSectionRetyped) {
  std::vector<TypedSection> sections = WetSections();
  sections[3].zu = "";  // section 4 without its water table at first
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", sections);
  answers.push_back("S");
  AppendInput(answers, "5", {WetSections()[3]});
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Archive(), Golden("worked_example_water.txt"));
  // The first round showed its own coefficient, which was not written.
  const int first = WaitShowing(run, 21, "NUOVA ELABORAZIONE-CORREZIONE, S/N");
  ASSERT_GE(first, 0);
  EXPECT_NE(RowOf(run.screens[first], 20), "Coeff. di stabilita'..............    1.412");
}

TEST_F(Dialogue, TwoAcceptedAnalysesGiveTwoFullReports) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "s"});
  const std::vector<TypedSection> wet = WetSections();
  AppendInput(answers, "5", {wet[1], wet[2], wet[3]});
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(Archive(), Golden("worked_example.txt") + Golden("worked_example_water.txt"));
}

// The file name is only tried when the report is due: the analysis is shown in full, and the
// error stop follows the first question with nothing written.
TEST_F(Dialogue, EmptyArchiveNameStopsWhenTheReportIsDue) {
  std::vector<std::string> answers = {"", "Verifica di prova", "0.07", "2"};
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", ""});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 3);
  const int results = WaitShowing(run, 21, "NUOVA ELABORAZIONE-CORREZIONE, S/N");
  ASSERT_GE(results, 0);
  EXPECT_EQ(RowOf(run.screens[results], 20), "Coeff. di stabilita'..............    1.7937");
  EXPECT_NE(run.screens.back().find("Nome o numero di file errato"), std::string::npos);
  EXPECT_EQ(run.screens.back().find("*** ALTRA SUPERFICIE DI PROVA"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(directory_));
}

// Only "S" and "s" go back; every other answer accepts at the first question and ends at the
// second.
TEST_F(Dialogue, OnlyTheOneLetterYesGoesBack) {
  for (const char* no : {"N", "si", "", "SS", "1"}) {
    SCOPED_TRACE(no);
    std::vector<std::string> answers = JobAnswers();
    AppendInput(answers, "5", DrySections());
    answers.insert(answers.end(), {no, no});
    const auto run = RunGeneral(answers);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Archive(), Golden("worked_example.txt"));
    std::filesystem::remove(test::kArchiveName);
  }
}

// Two level sections with no weight: k' is c / (1.07 q), so the coefficient sits on the
// threshold or just under it.
TEST_F(Dialogue, CoefficientColourAndVerdictAtTheThreshold) {
  struct Case {
    const char* c;
    const char* shown;
    int colour;
    const char* coefficientLine;
    const char* verdict;
  };
  const Case cases[] = {
      {"13910", "1.3", 10, "Coefficiente di stabilita' del pendio =  1.3 ",
       "IL PENDIO ESAMINATO E' STABILE, C > 1.30"},
      {"13909", "1.2999", 12, "Coefficiente di stabilita' del pendio =  1.299 ",
       "IL PENDIO ESAMINATO E' INSTABILE, C < 1.30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c);
    std::filesystem::remove(test::kArchiveName);
    std::vector<std::string> answers = JobAnswers();
    AppendInput(answers, "2",
                {{"1", "0", "3", "1", "", "0", "0", c.c, "10000"},
                 {"2", "5", "3", "1", "", "0", "0", c.c, "10000"}});
    answers.insert(answers.end(), {"N", "N"});
    const auto run = RunGeneral(answers);
    const int results = WaitShowing(run, 21, "NUOVA ELABORAZIONE-CORREZIONE, S/N");
    ASSERT_GE(results, 0);
    EXPECT_EQ(RowOf(run.screens[results], 20),
              std::string("Coeff. di stabilita'..............    ") + c.shown);
    for (int column : {1, 40})
      EXPECT_EQ(run.pages[results].CellAt(20, column).colour, c.colour) << column;
    EXPECT_EQ(run.pages[results].CellAt(19, 1).colour, 8);
    const std::string archive = Archive();
    const std::string ending = std::string(c.coefficientLine) + "\r\n\r\n" + c.verdict + "\r\n";
    ASSERT_GE(archive.size(), ending.size());
    EXPECT_EQ(archive.substr(archive.size() - ending.size()), ending);
  }
}

}  // namespace
}  // namespace morv
