/*
 * Drives whole runs of the circular dialogue with values at or past the limits it accepts, and
 * checks the message, its colour and the prompt that follows. A test joins job data, slope, circle
 * and closing answers into one list, plays it through RunDialogue and reads the screens kept at
 * the waits, so a line's position in the list decides which screen is examined. Two lists stop
 * before the closing answers: the run then exits with 2 and its last page is inspected. A circle
 * above the ground is only warned of, and its negative heights go on into the archive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circular_dialogue.h"

namespace morv::test {
namespace {

class EntryRefusalsTest : public CircularDialogueTest {};

// Each row refuses one value of the slope or the circle and then goes on to the end. The
// lines follow the job data; `answer` is the index among them of the Enter that answers the
// message, and the message and the prompt asked again stand on the rows given.
struct Refusal {
  const char* name;
  std::vector<std::string> lines;
  std::size_t answer;
  int messageRow;
  std::string message;
  int promptRow;
  std::string prompt;
};

TEST_F(EntryRefusalsTest, ARefusedValueShowsItsMessageInRedAndIsAskedAgain) {
  const std::vector<std::string> slope = SlopeLines();
  // With b1 + L + b2 = 15 and H = 5 the half chord is sqrt(225 + 25) / 2 = 7.906. So 7.915 clears
  // the chord but not the margin, which ends at 7.916, and is refused like 7.9, while 7.92 passes.
  // In the last row -7 - 3 + 10 = 0 can only be found once b2 is in, and the dialogue goes back to
  // b1.
  const std::vector<Refusal> refusals = {
      {"H above 10",
       {"10", "10.1", "", "5", "18000", "30", "10000", "2", "3", "12", "5"},
       2,
       20,
       "Dislivello max ammesso = 10 m",
       19,
       "Dislivello del pendio...................       H(m) = 10.1"},
      {"R not above the half chord plus 0.01",
       Join({slope, {"2", "3", "7.9", "", "7.915", "", "7.92", "5"}}), 8, 6,
       "Raggio troppo piccolo !", 7, "Raggio del Cerchio di prova.............       R(m) ="},
      {"more than 6 slices", Join({slope, {"2", "3", "12", "7", "", "6"}}), 9, 7,
       "Valori non ammissibili: n.Strisce > 6", 8,
       "Numero delle strisce di calcolo.........          n ="},
      {"no slice", Join({slope, {"2", "3", "12", "0", "", "5"}}), 9, 7,
       "Valori non ammissibili: n.Strisce < 1", 8,
       "Numero delle strisce di calcolo.........          n ="},
      {"a fraction of a slice", Join({slope, {"2", "3", "12", ".5", "", "5"}}), 9, 7,
       "Valori non ammissibili: n.Strisce < 1", 8,
       "Numero delle strisce di calcolo.........          n ="},
      {"b1 + b2 + L = 0", Join({slope, {"-7", "-3", "", "2", "3", "12", "5"}}), 7, 4,
       "Valori non ammissibili: b1+b2+L = 0", 5,
       "Posizione punto (R) da testa pendio.....      b1(m) ="},
  };
  for (const Refusal& row : refusals) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(RunDialogue(Join({JobLines(), row.lines, {"-1", "n"}})), 0);
    // A value wrongly accepted would leave its Enter to the next prompt and shift the lines behind
    // it.
    EXPECT_TRUE(presenter->AllTyped());
    // The job data takes entries 0 to 3, so index 2 of the first row is entry 6 of the run.
    const std::size_t answer = JobLines().size() + row.answer;
    EXPECT_EQ(RowOf(ScreenAt(answer), row.messageRow), row.message);
    // H is asked again on its own row 19, above the message and with the refused 10.1 still
    // standing; the other prompts come on the row below the message.
    EXPECT_EQ(RowOf(ScreenAt(answer + 1), row.promptRow), row.prompt);
    EXPECT_EQ(RowOf(ScreenAt(answer + 1), row.messageRow), row.message);
    EXPECT_TRUE(ArchiveExists());
  }
}

TEST_F(EntryRefusalsTest, TheHighestSlopeAndTheFirstRadiusPastTheMarginAreAccepted) {
  ASSERT_EQ(RunDialogue(Join(
                {JobLines(), {"10", "10", "18000", "30", "10000"}, CircleLines(), {"-1", "n"}})),
            0);
  EXPECT_TRUE(presenter->AllTyped());
  // Entry 6 follows H. A refusal would stand on row 20, so finding the next prompt there shows
  // that 10 was taken; row 6 serves the same way for R below.
  EXPECT_EQ(RowOf(ScreenAt(6), 20), "Peso/Volume terreno saturo di riferim...   Yt(N/m3) =");
  ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), {"2", "3", "7.92", "5", "-1", "n"}})), 0);
  EXPECT_TRUE(presenter->AllTyped());
  EXPECT_EQ(RowOf(ScreenAt(12), 6), "Numero delle strisce di calcolo.........          n =");
}

TEST_F(EntryRefusalsTest, RefusalMessagesAreWrittenInColourTwelve) {
  // The input runs out at the wait for Enter after the message.
  ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), {"2", "3", "7.9"}})), 2);
  EXPECT_TRUE(RowOf(presenter->finalScreen, 6).starts_with("Raggio troppo piccolo !"));
  EXPECT_EQ(presenter->lastPage.CellAt(6, 1).colour, 12);
  EXPECT_EQ(presenter->lastPage.CellAt(5, 1).colour, 8);
}

TEST_F(EntryRefusalsTest, ACircleAboveTheGroundWarnsAtEachSuchSliceAndKeepsItsNegativeHeight) {
  ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), CircleLines("100"), {"", "", "-1", "n"}})),
            0);
  EXPECT_TRUE(presenter->AllTyped());
  EXPECT_EQ(RowOf(ScreenAt(13), 7), "Sez. 4  Attenzione il cerchio esce in aria !");
  // The second warning waits for the Enter that answers the first.
  EXPECT_EQ(RowOf(ScreenAt(13), 8), "");
  EXPECT_EQ(RowOf(ScreenAt(14), 8), "Sez. 5  Attenzione il cerchio esce in aria !");
  // Slices are 15 / 5 = 3 m wide. The middle of slice 4 is at 10.5 m, where the ground lies (10.5
  // - 2) * 5 / 10 = 4.25 m down and the circle 3.77 m: 3.77 - 4.25 = -0.48. At 13.5 m it is 4.62 -
  // 5 = -0.38.
  EXPECT_NEAR(run->circular.slices.z[4], -0.48, 0.01);
  EXPECT_NEAR(run->circular.slices.z[5], -0.38, 0.01);
  const std::string archive = Archive();
  EXPECT_NE(archive.find("   4      10.50   3.77   -0.48 1000.00"), std::string::npos);
  EXPECT_NE(archive.find("   5      13.50   4.62   -0.38 1000.00"), std::string::npos);
}

TEST_F(EntryRefusalsTest, TheWarningIsRedAndItsEntryDoesNotShow) {
  ASSERT_EQ(RunDialogue(Join({JobLines(), SlopeLines(), CircleLines("100"), {"abc"}})), 2);
  // The entry typed after the warning is in the background colour 0.
  EXPECT_EQ(presenter->lastPage.CellAt(7, 1).colour, 12);
  // The warning ends at column 44, so column 50 is in the part of the row behind it.
  EXPECT_EQ(presenter->lastPage.CellAt(7, 50).colour, 0);
}

}  // namespace
}  // namespace morv::test
