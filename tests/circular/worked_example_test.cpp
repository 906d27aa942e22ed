/*
 * Types one complete job into the dialogue and holds its screens, sums and archive to fixed
 * expectations. Each test first calls RunWorkedExample, because the screens, the last page and the
 * slice table in run are filled only by that dialogue; the batch test instead gives the same
 * answers to the program itself. Both routes are compared with one golden file, so they must write
 * identical bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "circular_dialogue.h"
#include "support/program_run.h"

namespace morv::test {
namespace {

// The figure as every screen of the method shows it, rows 4 to 16.
constexpr const char* kFigureRows =
    "                                                    C\n"
    "\n"
    "                      R(0,0)        !!!!!q       X\n"
    "                                                 /\n"
    "                             falda\n"
    "                                                           r\n"
    "             H                                 h    !!!q'\n"
    "                         \\ Y\n"
    "                                             z\n"
    "                                               u\n"
    "                                                                P\n"
    "\n"
    "                               b1                 L          b2\n";

class WorkedExampleTest : public CircularDialogueTest {
 protected:
  // Entries 0 to 3 are the job data, 4 to 8 the slope, 9 to 12 the circle, 13 the first
  // slice number of the review and 14 the question.
  void RunWorkedExample() {
    // The answer -1 leaves the slice review without visiting a slice, so the sums rest on the
    // slices as the circle built them; n then declines another circle.
    ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), CircleLines(), {"-1", "n"}})), 0);
    ASSERT_TRUE(presenter->AllTyped());
    // One screen is kept per answer, so 15 answers give the indexes 0 to 14 that the tests use. An
    // added or dropped prompt shifts them and is caught here.
    ASSERT_EQ(presenter->screens.size(), 15u);
  }
};

TEST_F(WorkedExampleTest, StartScreenShowsTheFigureAboveTheSlopePrompts) {
  RunWorkedExample();
  // The screen is taken while entry 8 is awaited: the four earlier answers are already echoed, but
  // the cohesion prompt still ends at its equals sign.
  EXPECT_EQ(ScreenAt(8), std::string("MORV - verifica di stabilita' dei pendii - edizione 1.0\n"
                                     "PROGRAMMA:MORV/FELLENIUS/STABILITA' DEI PENDII E FRONTI DI "
                                     "SCAVO\n") +
                             std::string(80, '_') + "\n" + kFigureRows +
                             "\n"
                             "Lunghezza orizzontale del pendio........       L(m) = 10\n"
                             "Dislivello del pendio...................       H(m) = 5\n"
                             "Peso/Volume terreno saturo di riferim...   Yt(N/m3) = 18000\n"
                             "Angolo attrito interno di riferimento...      f'(°) = 30\n"
                             "Coesione del terreno di riferimento.....    c(N/m2) =\n"
                             "\n\n\n");
}

TEST_F(WorkedExampleTest, TrialCircleScreenShowsTheMinimumRadiusCutToATenth) {
  RunWorkedExample();
  // The 7.9 agrees with half the distance between the circle's two end points: 2 + 10 + 3 = 15
  // across and 5 in height give 15.81, and half of that is 7.906. The six written rows and the 19
  // empty ones make up the 25 rows of the screen.
  EXPECT_EQ(ScreenAt(12),
            "Cerchio Critico di Prova:\n"
            "Posizione punto (R) da testa pendio.....      b1(m) = 2\n"
            "Posizione punto (P) da base pendio......      b2(m) = 3\n"
            "Raggio minimo Rmin =  7.9  m\n"
            "Raggio del Cerchio di prova.............       R(m) = 12\n"
            "Numero delle strisce di calcolo.........          n =\n" +
                std::string(19, '\n'));
}

TEST_F(WorkedExampleTest, ResultsScreenShowsTheSumsCutAndTheCoefficientInGreen) {
  RunWorkedExample();
  // The method's name takes 16 columns, so 64 underscores complete the row of 80. The sums lose
  // their fractions, 227309.46875 showing as 227309, while the coefficient is their quotient,
  // 454586.34 / 227309.47 = 1.999857.
  EXPECT_EQ(LastScreen(), std::string("MORV - verifica di stabilita' dei pendii - edizione 1.0\n"
                                      "PROGRAMMA:MORV/STABILITA' DEI PENDII E FRONTI DI SCAVO\n"
                                      "Metodo Fellenius") +
                              std::string(64, '_') + "\n" + kFigureRows +
                              "\n"
                              "Raggio del cerchio di prova ... =  12\n"
                              "Forze di scorrimento........... =  227309\n"
                              "Forze resistenti............... =  454586\n"
                              "\n"
                              "Coeff. di stabilità...... =  1.999857  (C.amm = 1.3)\n"
                              "ALTRO CERCHIO DI PROVA,S/N\n"
                              "\n\n");
  // Column 45 lies inside the bracketed limit, so the green must run past the coefficient itself;
  // the question on row 23 is back in colour 8.
  EXPECT_EQ(presenter->lastPage.CellAt(22, 1).colour, 10);
  EXPECT_EQ(presenter->lastPage.CellAt(22, 45).colour, 10);
  EXPECT_EQ(presenter->lastPage.CellAt(23, 1).colour, 8);
  const SliceTable& slices = run->circular.slices;
  // The sums are compared exactly, so even a change in the order or precision of the additions
  // that moves a last bit shows up here. The coefficient is only held between two bounds.
  EXPECT_EQ(slices.sumFs, 227309.46875f);
  EXPECT_EQ(slices.sumFr, 454586.34375f);
  EXPECT_GT(slices.k, 1.99f);
  EXPECT_LT(slices.k, 2.0f);
}

TEST_F(WorkedExampleTest, ArchiveHoldsTheFullReportByteForByte) {
  RunWorkedExample();
  EXPECT_EQ(Archive(), Golden("worked_example.txt"));
}

TEST_F(WorkedExampleTest, BatchModeOfTheProgramWritesTheSameArchive) {
  std::string answers;
  // Every answer needs its own line end, an empty one included, or the answers after it would move
  // to the wrong prompts.
  for (const std::string& line : Join({JobLines(), SlopeLines(), CircleLines(), {"-1", "n"}}))
    answers += line + "\n";
  const ProgramOutcome outcome = RunProgram(directory_, "--batch", answers);
  EXPECT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_EQ(Archive(), Golden("worked_example.txt"));
  const std::string& screen = outcome.output;
  // Only the coefficient's row is sought in the output; the full layout is held by the results
  // screen test above.
  EXPECT_NE(screen.find("Coeff. di stabilità...... =  1.999857  (C.amm = 1.3)\n"),
            std::string::npos)
      << screen;
}

}  // namespace
}  // namespace morv::test
