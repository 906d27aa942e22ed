#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circular_dialogue.h"

namespace morv::test {
namespace {

class ResultsTest : public CircularDialogueTest {};

TEST_F(ResultsTest, ACoefficientBelowTheAdmissibleOneIsRedAndTheSlopeUnstable) {
  // Without cohesion the worked example gives k of about 1.248.
  ASSERT_EQ(
      RunDialogue(Join({JobLines(), {"10", "5", "18000", "30", "0"}, CircleLines(), {"-1", "n"}})),
      0);
  EXPECT_EQ(RowOf(LastScreen(), 22), "Coeff. di stabilità...... =  1.248198  (C.amm = 1.3)");
  EXPECT_EQ(presenter->lastPage.CellAt(22, 1).colour, 12);
  EXPECT_EQ(presenter->lastPage.CellAt(23, 1).colour, 8);
  const std::string archive = Archive();
  EXPECT_TRUE(
      archive.ends_with("Coefficiente di stabilita' del pendio =  1.248 \r\n"
                        "\r\n"
                        "IL PENDIO ESAMINATO E' INSTABILE, C < 1.30\r\n"));
}

TEST_F(ResultsTest, NoDrivingForceIsRefusedWithoutAReportAndLeadsToTheQuestion) {
  // Every slice cleared to no height and no load: nothing drives the slope.
  std::vector<std::string> review;
  for (const char* slice : {"1", "2", "3", "4", "5"}) {
    review.insert(review.end(), {slice, "", "", "-1", "", "", ""});
  }
  // A key at the message's wait is no answer and leaves no trace on the screen.
  ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), CircleLines(), review, {"-1", "N", "n"}})),
            0);
  EXPECT_TRUE(presenter->AllTyped());
  const std::string& refusal = ScreenAt(presenter->screens.size() - 2);
  EXPECT_EQ(RowOf(refusal, 19), "Forze di scorrimento........... =  0");
  EXPECT_EQ(RowOf(refusal, 22), "Forze di scorrimento nulle: coefficiente non calcolabile");
  EXPECT_EQ(PageAt(presenter->screens.size() - 2).CellAt(22, 1).colour, 12);
  EXPECT_EQ(RowOf(LastScreen(), 22), "Forze di scorrimento nulle: coefficiente non calcolabile");
  EXPECT_EQ(RowOf(LastScreen(), 23), "ALTRO CERCHIO DI PROVA,S/N");
  EXPECT_EQ(PageAt(presenter->screens.size() - 1).CellAt(23, 1).colour, 8);
  EXPECT_FALSE(ArchiveExists());
}

TEST_F(ResultsTest, AfterARefusedFirstCircleTheNextReportIsStillTheFullOne) {
  std::vector<std::string> review;
  for (const char* slice : {"1", "2", "3", "4", "5"}) {
    review.insert(review.end(), {slice, "", "", "-1", "", "", ""});
  }
  // The refused circle, "s", then a circle that stands: its report is the first in the
  // archive and must carry the cover and the first two pages.
  ASSERT_EQ(RunDialogue(Join({JobLines(),
                              SlopeLines(),
                              CircleLines(),
                              review,
                              {"-1", "", "s"},
                              CircleLines(),
                              {"-1", "n"}})),
            0);
  const std::string archive = Archive();
  EXPECT_EQ(Count(archive, "PROGRAMMA:MORV/VERIFICA DI STABILITA' DEL PENDIO"), 5);
  EXPECT_TRUE(archive.starts_with("\r\n")) << archive.substr(0, 40);
}

TEST_F(ResultsTest, OnlyAOneLetterYesStartsAnotherCircle) {
  struct Answer {
    const char* typed;
    bool anotherCircle;
  };
  // Blanks round the answer are trimmed by the entry. After a yes the input runs out at the
  // next circle's first prompt, which ends the run as an interrupt.
  for (const Answer& row : {Answer{"N", false}, Answer{"si", false}, Answer{"", false},
                            Answer{"SI", false}, Answer{" s ", true}, Answer{"S", true}}) {
    SCOPED_TRACE(row.typed);
    const int code =
        RunDialogue(Join({JobLines(), SlopeLines(), CircleLines(), {"-1", row.typed}}));
    EXPECT_EQ(code, row.anotherCircle ? 2 : 0);
    EXPECT_EQ(RowOf(presenter->finalScreen, 1) == "Cerchio Critico di Prova:", row.anotherCircle);
  }
}

TEST_F(ResultsTest, AForceBeyondTheSinglePrecisionRangeStopsTheProgram) {
  ASSERT_EQ(RunDialogue(Join(
                {JobLines(), {"10", "5", "3E38", "30", "10000"}, CircleLines(), {"-1", "", "n"}})),
            3);
  EXPECT_NE(presenter->finalScreen.find("Overflow nel "), std::string::npos)
      << presenter->finalScreen;
  EXPECT_FALSE(ArchiveExists());
}

}  // namespace
}  // namespace morv::test
