/*
 * Checks what the general analysis shows on its screen, from the bare figure to passes that fail.
 * One test draws the figure straight on a console; the others type whole scripted runs and pick
 * the screen or page kept at a wait by its index, so the wait constants must follow the order of
 * the prompts. The tests of failed passes type bad data, answer the message, expect the N prompt
 * again and then enter good data; the archive must then hold the one golden report, which shows
 * that the failed pass wrote nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "general/general.h"
#include "general_run.h"
#include "support/golden_picture.h"
#include "support/scripted_presenter.h"
#include "support/window_pixels.h"

namespace morv {
namespace {

using test::AppendInput;
using test::DrySections;
using test::Golden;
using test::JobAnswers;
using test::PixelX;
using test::PixelY;
using test::RowOf;
using test::TypedSection;

// Rows 1 to 16 of the input's screens: the heading and the figure.
constexpr const char* kHeadingAndFigure = R"(MORV - verifica di stabilita' dei pendii - edizione 1.0
PROGRAMMA:MORV/BISHOP/STABILITA' DEI PENDII E FRONTI DI SCAVO
________________________________________________________________________________

                                         q

                      Piezom.            za
                      S.scorr.
                     ^                   zu
                     Z

                                         zb


                      0    Sez.1        2          3        n
                                                                    X >
)";

// Whole screens are compared, so the empty rows count: 16 rows of heading and figure, the prompt
// on row 17 and eight empty rows make the 25.
const std::string kNPromptScreen =
    std::string(kHeadingAndFigure) + R"(inserisci il numero delle sezioni di calcolo.......   N =








)";

// The last screen before any scrolling: the Yt prompt has reached row 24, so the line end after
// its answer is the first to move the text up.
const std::string kFirstYtScreen =
    std::string(kHeadingAndFigure) + R"(inserisci il numero delle sezioni di calcolo.......   N = 5

sezione n.    1
Posizione della sezione nel riferim. scelto (m)....   x = 0
Quota di campagna nel riferim. scelto (m)..........  za = 10
Quota della superficie di scorrimento nel riferim..  zb = 10
Quota della falda nel riferim.<Enter se manca>.....  zu =
Peso specifico del terreno-saturo, (N/m3)..........  Yt =

)";

// Cannot start from kHeadingAndFigure, because nine rows have scrolled off the top: the first row
// here is row 10 of the figure, and the N prompt has gone from row 17 to row 8.
constexpr const char* kSecondYtScreen = R"(                     Z

                                         zb


                      0    Sez.1        2          3        n
                                                                    X >
inserisci il numero delle sezioni di calcolo.......   N = 5

sezione n.    1
Posizione della sezione nel riferim. scelto (m)....   x = 0
Quota di campagna nel riferim. scelto (m)..........  za = 10
Quota della superficie di scorrimento nel riferim..  zb = 10
Quota della falda nel riferim.<Enter se manca>.....  zu =
Peso specifico del terreno-saturo, (N/m3)..........  Yt = 20000
Angolo di attrito del terreno, (Gradi).............  f' = 30
Coesione del terreno, (N/m2).......................   c = 10000
Carico ripartito esterno, (N/m)....................   q = 0
sezione n.    2
Posizione della sezione nel riferim. scelto (m)....   x = 5
Quota di campagna nel riferim. scelto (m)..........  za = 8
Quota della superficie di scorrimento nel riferim..  zb = 4
Quota della falda nel riferim.<Enter se manca>.....  zu =
Peso specifico del terreno-saturo, (N/m3)..........  Yt =

)";

// The coefficient is cut to four decimals, not rounded: 689282.4 / 384268.2 is about 1.79375 and
// shows as 1.7937. The "N" on row 21 is the answer to the first question, still on the screen
// while the second one waits.
const std::string kSecondQuestionScreen = std::string(kHeadingAndFigure) + R"(Risultati:
Forze di scorrimento..............    384268.2
Forze resistenti..................    689282.4
Coeff. di stabilita'..............    1.7937
NUOVA ELABORAZIONE-CORREZIONE, S/N    N
*** ALTRA SUPERFICIE DI PROVA, S/N



)";

TEST(GeneralFigure, MatchesItsGoldenPictureAndLeavesTheCursorBelowIt) {
  test::ScriptedPresenter presenter;
  Console console(presenter);
  console.InitScreen();
  console.SetWindow(-1, -1, 1, 1);
  // Colours unlike the 8 and 7 expected below, so those checks pass only if the drawing sets its
  // own.
  console.SetColors(14, 0);
  DrawGeneralFigure(console);
  EXPECT_EQ(console.Row(), 16);
  EXPECT_EQ(console.Column(), 1);
  EXPECT_EQ(console.Foreground(), 8);
  const Page& page = console.page();
  EXPECT_EQ(page.Background(), 7);

  // Every label is written text, the blanks before the section numbers included.
  for (const auto& [row, column] : {std::pair{7, 23},
                                    {8, 23},
                                    {9, 22},
                                    {10, 22},
                                    {5, 42},
                                    {12, 42},
                                    {9, 42},
                                    {7, 42},
                                    {16, 68},
                                    {15, 61}}) {
    EXPECT_TRUE(page.CellAt(row, column).written) << row << "," << column;
  }
  MORV_EXPECT_GOLDEN_PICTURE(page, test::GoldenPicture("general", "figure"));
  // The blanks that TabTo writes before the section numbers.
  EXPECT_TRUE(page.CellAt(15, 1).written);
}

class GeneralScreens : public test::GeneralRunTest {};

// The waits of the input: 4 job prompts, then N, "sezione n." and the prompts of section 1.
constexpr int kNWait = 4;
// Counted from the N prompt at wait 4: the section number is asked at wait 5, then x, za, zb and
// zu at 6 to 9, and Yt at 10.
constexpr int kFirstYtWait = kNWait + 6;
// A section takes nine answers, its number and eight values, so the same prompt comes round nine
// waits later, here at wait 19. An empty zu is still an answer and still counts.
constexpr int kSecondYtWait = kFirstYtWait + 9;

TEST_F(GeneralScreens, SectionInputScrollsFromTheFirstYtPromptOn) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  // Stops the test before the indexing below could run past the end of a run that finished early.
  ASSERT_GT(run.screens.size(), static_cast<std::size_t>(kSecondYtWait));
  EXPECT_EQ(run.screens[kNWait], kNPromptScreen);
  EXPECT_EQ(run.screens[kFirstYtWait], kFirstYtScreen);
  EXPECT_EQ(run.screens[kSecondYtWait], kSecondYtScreen);
  // Every later prompt stands on row 24.
  constexpr int kLastInputWait = kNWait + 1 + 5 * 9;
  ASSERT_GT(run.screens.size(), static_cast<std::size_t>(kLastInputWait));
  // The 45 answers of the five sections take waits 5 to 49, and wait 50 is the section number
  // prompt that gets the closing 0. Row 25 has to stay empty throughout, as the text scrolls
  // within the rows above it.
  for (int wait = kFirstYtWait; wait <= kLastInputWait; ++wait) {
    EXPECT_NE(RowOf(run.screens[wait], 24), "") << wait;
    EXPECT_EQ(RowOf(run.screens[wait], 25), "") << wait;
  }
  // The prompts are in colour 8, the figure scrolled up with the text.
  EXPECT_EQ(run.pages[kSecondYtWait].CellAt(24, 1).colour, 8);
  // Nine line ends on row 24 have moved the graphics up by nine rows of 14 pixels.
  const Page& scrolled = run.pages[kSecondYtWait];
  // The same point of the figure is looked up twice: 9 * 14 = 126 pixels higher, where it must now
  // be, and at its old place, which must no longer show it.
  EXPECT_EQ(scrolled.Pixel(PixelX(0.2f), PixelY(-0.23f) - 9 * 14), 8);
  EXPECT_EQ(scrolled.Pixel(PixelX(0.2f), PixelY(-0.23f)), 0);
}

// The input has scrolled the figure upwards by the time the results appear, so it can stand in its
// first place only if it was drawn afresh.
TEST_F(GeneralScreens, ResultsStandUnderAFigureRedrawnAsAtTheStart) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  // The waits at the two questions, then the last screen.
  const int results = static_cast<int>(run.screens.size()) - 3;
  EXPECT_EQ(RowOf(run.screens[results], 21), "NUOVA ELABORAZIONE-CORREZIONE, S/N");
  EXPECT_EQ(RowOf(run.screens[results], 22), "");
  EXPECT_EQ(run.screens[results + 1], kSecondQuestionScreen);
  const Page& page = run.pages[results];
  EXPECT_EQ(page.CellAt(17, 1).colour, 8);
  // Colour 10 goes with a coefficient of 1.30 or more, here 1.7937; a lower one would be in colour
  // 12.
  EXPECT_EQ(page.CellAt(20, 1).colour, 10);
  EXPECT_EQ(page.CellAt(20, 40).colour, 10);
  EXPECT_EQ(page.CellAt(21, 1).colour, 8);
  // The last pass drew the same figure as the input's first screen, pixel for pixel.
  const Page& start = run.pages[kNWait];
  // The page at the N prompt was kept before any scrolling, which makes it a sound reference. Only
  // the top 15 rows, 210 pixel lines, are compared.
  for (int pixelY = 0; pixelY < 15 * 14; ++pixelY)
    for (int pixelX = 0; pixelX < kPageWidth; ++pixelX)
      ASSERT_EQ(page.Pixel(pixelX, pixelY), start.Pixel(pixelX, pixelY)) << pixelX << "," << pixelY;
}

// A pass that divides by zero shows why under the figure and goes back to the N prompt; the
// table is kept and no report is written.
TEST_F(GeneralScreens, DivisionByZeroIsShownAndTheInputStartsAgain) {
  // N and the sections are typed over the table that the dry sections have already filled, so a
  // case lists only what it changes.
  struct Case {
    const char* what;
    std::string N;
    std::vector<TypedSection> sections;
    const char* message;
  };
  // In "same x" section 4 is moved to x = 10, where section 3 already stands. In "nothing resists"
  // f' and c are zero but the weight stays, so there is a driving force and k comes out as 0.
  const Case cases[] = {
      {"no strip", "1", {}, "Valori non ammissibili: n.Sezioni < 2"},
      // Section 0 ends the input whatever N is, so a negative N cannot keep it going.
      {"negative N", "-1", {}, "Valori non ammissibili: n.Sezioni < 2"},
      {"same x",
       "5",
       {{"4", "10", "2", "1.5", "", "20000", "30", "10000", "0"}},
       "Valori non ammissibili: due sezioni con la stessa x"},
      {"nothing drives", "2", {}, "Valori non ammissibili: forze di scorrimento nulle"},
      {"nothing resists",
       "2",
       {{"1", "0", "3", "1", "", "20000", "0", "0", "0"},
        {"2", "5", "3", "1", "", "20000", "0", "0", "0"}},
       "Valori non ammissibili: forze resistenti nulle, k = 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> answers = JobAnswers();
    AppendInput(answers, "5", DrySections());
    answers.push_back("S");
    // With an empty list, sections 1 and 2 would keep their dry values and still drive, so they
    // are overwritten with zero levels, weight and load.
    if (std::string(c.what) == "nothing drives") {
      // Two sections with nothing but their positions.
      AppendInput(answers, c.N,
                  {{"1", "0", "0", "0", "", "0", "0", "0", "0"},
                   {"2", "5", "0", "0", "", "0", "0", "0", "0"}});
    } else {
      AppendInput(answers, c.N, c.sections);
    }
    // Answers the wait at the message; without it the N typed next would be taken there and all
    // later answers would shift by one.
    answers.push_back("");
    // The dry sections are typed again where the case changed them.
    AppendInput(answers, "5", {DrySections()[0], DrySections()[1], DrySections()[3]});
    // Section 3 is not typed again because no case touches it. The golden report therefore comes
    // out only if the table outlived the failed pass.
    answers.insert(answers.end(), {"N", "N"});
    // All cases run in the same directory, so the report of the case before must go first. On the
    // first case there is no file, and remove then just returns false.
    std::filesystem::remove(test::kArchiveName);
    const auto run = RunGeneral(answers);
    EXPECT_EQ(run.exitCode, 0);
    int shown = -1;
    for (int at = 0; at < static_cast<int>(run.screens.size()); ++at)
      if (RowOf(run.screens[at], 17) == c.message) shown = at;
    ASSERT_GE(shown, 0);
    // The message takes row 17, where the results heading would stand, and leaves the figure above
    // it in place.
    EXPECT_EQ(RowOf(run.screens[shown], 16), RowOf(kNPromptScreen, 16));
    EXPECT_EQ(RowOf(run.screens[shown], 18), "");
    EXPECT_EQ(run.pages[shown].CellAt(17, 1).colour, 12);
    EXPECT_EQ(run.screens[shown + 1], kNPromptScreen);
    EXPECT_EQ(Archive(), Golden("worked_example.txt"));
  }
}

// Three sections whose slip surface rises steeply toward the toe: the passes come back to
// 1.3892 after 1.3893.
std::vector<TypedSection> RisingToe() {
  // zb drops from 6 to 0.5 and then climbs to 3.5, a rise of 3 over the last 5 of x.
  return {{"1", "0", "13.5", "6", "", "20000", "0", "2000", "0"},
          {"2", "5", "11.5", ".5", "", "20000", "20", "5000", "0"},
          {"3", "10", "5.5", "3.5", "", "20000", "20", "6000", "0"}};
}

TEST_F(GeneralScreens, RepeatingPassesShowTheirValuesAndGoBackToTheInput) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "3", RisingToe());
  answers.push_back("");
  // RisingToe has overwritten sections 1 to 3, so all five are typed again for the golden report.
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  // Three sections take waits 5 to 31 and the closing 0 takes wait 32, so the message stands at
  // wait 33.
  const int shown = kNWait + 1 + 3 * 9 + 1;
  const std::string expected[] = {
      "Risultati:",
      "Forze di scorrimento..............    432593.8",
      "Forze resistenti..................    601001.1",
      "Coeff. di stabilita'..............    1.3892",
      "Valori ricorrenti di k............    1.3892  1.3893",
      "Iterazione non convergente: correggere i dati",
  };
  for (int row = 17; row <= 22; ++row)
    EXPECT_EQ(RowOf(run.screens[shown], row), expected[row - 17]);
  // 1.3892 is above 1.30 and would be in colour 10 after a settled run; colour 12 here marks a
  // value that did not settle.
  for (int row = 20; row <= 22; ++row) EXPECT_EQ(run.pages[shown].CellAt(row, 1).colour, 12) << row;
  EXPECT_EQ(run.pages[shown].CellAt(19, 1).colour, 8);
  EXPECT_EQ(run.screens[shown + 1], kNPromptScreen);
  EXPECT_EQ(Archive(), Golden("worked_example.txt"));
}

TEST_F(GeneralScreens, SlowPassesAreGivenUpWithTheLastOneShown) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "3",
              {{"1", "0", "19", "9.5", "", "20000", "0", "4000", "0"},
               {"2", "5", "3", ".5", "", "20000", "15", "1000", "0"},
               {"3", "10", "12", "11", "", "20000", "30", "2000", "0"}});
  answers.push_back("");
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  // Wait 33 again, as three sections are typed here too.
  const int shown = kNWait + 1 + 3 * 9 + 1;
  EXPECT_EQ(RowOf(run.screens[shown], 17), "Risultati:");
  // No recurring values were found, so the message moves up to row 21, directly under the
  // coefficient of the last pass.
  EXPECT_EQ(RowOf(run.screens[shown], 21),
            "Iterazione interrotta dopo 100 passi: correggere i dati");
  EXPECT_EQ(run.pages[shown].CellAt(21, 1).colour, 12);
  EXPECT_EQ(run.screens[shown + 1], kNPromptScreen);
  EXPECT_EQ(Archive(), Golden("worked_example.txt"));
}

}  // namespace
}  // namespace morv
