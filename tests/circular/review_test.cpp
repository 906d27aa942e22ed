#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "circular_dialogue.h"

namespace morv::test {
namespace {

constexpr float kDegree = 0.01745f;

class ReviewTest : public CircularDialogueTest {
 protected:
  // After the worked example's 13 entries, the review visits, by entry number:
  //   13 Enter: slice 0, the proposal, and 14-19 keep everything;
  //   20 slice 3, with 21-26 Yt 20000, f' 35, z 3, h 1, c -1, q 5000;
  //   27 Enter: slice 4, the next proposal, with 28-33 Yt -1, f' 30.2, z -1, h -1, c 0, q Enter;
  //   34 slice 3 again and 35-40 Enter, 41 slice 4 again with 42-47 Enter except f' -1;
  //   48 -3 and 49 -0.7, both asked again; 50 slice 9 ends the review; 51 the question.
  void RunReview() {
    const std::vector<std::string> sixEnters(6, "");
    ASSERT_EQ(RunDialogue(Join({JobLines(),
                                SlopeLines(),
                                CircleLines(),
                                {""},
                                sixEnters,
                                {"3", "20000", "35", "3", "1", "-1", "5000"},
                                {"", "-1", "30.2", "-1", "-1", "0", ""},
                                {"3"},
                                sixEnters,
                                {"4", "", "-1", "", "", "", ""},
                                {"-3", "-0.7", "9", "n"}})),
              0);
    ASSERT_TRUE(presenter->AllTyped());
    ASSERT_EQ(presenter->screens.size(), 52u);
  }
};

TEST_F(ReviewTest, PanelShowsTheSliceLineAndAsksItsValuesOnRowTwentyTwo) {
  RunReview();
  // Slice 3 as the circle built it, waiting for its unit weight.
  const std::string figureAndNote = ScreenAt(21).substr(0, ScreenAt(21).find(" NOTE"));
  EXPECT_EQ(ScreenAt(21).substr(figureAndNote.size()),
            " NOTE: h=0=falda a p.campagna -1annulla,continua\n"
            "\n"
            " Controllo-Variazione-Input Dati Striscia       n. 3\n"
            " dX 3.00  X  7.50  Y  5.60  z  2.85  u  0.00  h1000.00\n"
            "\n"
            " Peso/volume terreno saturo della striscia... Yt(N/m3) =  18000\n"
            "\n\n\n");
  // The header is not written above the figure of the review.
  EXPECT_EQ(RowOf(ScreenAt(21), 1), "");
  EXPECT_EQ(RowOf(ScreenAt(21), 4), std::string(52, ' ') + "C");
  const std::vector<std::string> prompts = {
      " Peso/volume terreno saturo della striscia... Yt(N/m3) =  18000",
      " Angolo di attrito della striscia in esame...... f'(°) =  30",
      " Altezza della striscia di terreno dal cerchio... z(m) =  2.849915",
      " Profondita' della piezometrica dal p.campagna... h(m) =  1000",
      " Coesione della striscia in esame............. c(N/m2) =  10000",
      " Carico esterno ripartito sulla striscia....... q(N/m) =  0"};
  for (std::size_t k = 0; k < prompts.size(); ++k) {
    EXPECT_TRUE(RowStartsWith(RowOf(ScreenAt(21 + k), 22), prompts[k]))
        << RowOf(ScreenAt(21 + k), 22);
  }
}

TEST_F(ReviewTest, PanelColoursTitleInYellowAndWaterTableInBlue) {
  RunReview();
  const Page& yt = PageAt(21);
  EXPECT_EQ(yt.CellAt(19, 2).colour, 14);
  EXPECT_EQ(yt.CellAt(20, 2).colour, 8);
  EXPECT_EQ(yt.CellAt(20, 47).colour, 9);
  EXPECT_EQ(yt.CellAt(22, 2).colour, 8);
  const Page& h = PageAt(24);
  EXPECT_EQ(h.CellAt(22, 49).colour, 8);
  EXPECT_EQ(h.CellAt(22, 50).colour, 9);
  EXPECT_EQ(h.CellAt(22, 58).colour, 9);
  EXPECT_EQ(PageAt(25).CellAt(22, 2).colour, 8);
  // The outlines of the panel stand again over the text written into it: the frame's top
  // and bottom, the separator under the title and the left side of the number box.
  EXPECT_EQ(yt.Pixel(100, 248), 8);
  EXPECT_EQ(yt.Pixel(100, 286), 8);
  EXPECT_EQ(yt.Pixel(100, 267), 8);
  EXPECT_EQ(yt.Pixel(367, 258), 8);
  EXPECT_EQ(yt.Pixel(438, 275), 8);
}

TEST_F(ReviewTest, EntriesReplaceKeepOrClearTheValuesOfTheSliceChosen) {
  RunReview();
  const SliceTable& slices = run->circular.slices;
  EXPECT_EQ(slices.Yt[3], 20000.0f);
  EXPECT_EQ(slices.fPrime[3], static_cast<float>(35 * static_cast<long double>(kDegree)));
  EXPECT_EQ(slices.z[3], 3.0f);
  EXPECT_EQ(slices.h[3], 1.0f);
  EXPECT_EQ(slices.c[3], 0.0f);
  EXPECT_EQ(slices.q[3], 5000.0f);

  EXPECT_EQ(slices.Yt[4], 0.0f);
  EXPECT_EQ(slices.fPrime[4], 0.0f);
  EXPECT_EQ(slices.z[4], 0.0f);
  EXPECT_EQ(slices.h[4], 1000.0f);
  EXPECT_EQ(slices.c[4], 10000.0f);
  EXPECT_EQ(slices.q[4], 0.0f);

  // Enter everywhere keeps the reference values, the radians of f' exactly.
  EXPECT_EQ(slices.fPrime[2], static_cast<float>(30 * static_cast<long double>(kDegree)));
  EXPECT_EQ(slices.Yt[5], 18000.0f);
  // Slot 0 was visited and keeps its zeros.
  EXPECT_EQ(slices.Yt[0], 0.0f);
  EXPECT_EQ(slices.h[0], 0.0f);
}

TEST_F(ReviewTest, TheNextVisitShowsTheCorrectedValues) {
  RunReview();
  EXPECT_EQ(RowOf(ScreenAt(35), 20), " dX 3.00  X  7.50  Y  5.60  z  3.00  u  2.00  h   1.00");
  EXPECT_TRUE(RowStartsWith(RowOf(ScreenAt(35), 22),
                            " Peso/volume terreno saturo della striscia... Yt(N/m3) =  20000"));
  EXPECT_TRUE(RowStartsWith(RowOf(ScreenAt(36), 22),
                            " Angolo di attrito della striscia in esame...... f'(°) =  35"));
  // 30.2 degrees shows as 31: a tenth or more rounds the angle up.
  EXPECT_TRUE(RowStartsWith(RowOf(ScreenAt(43), 22),
                            " Angolo di attrito della striscia in esame...... f'(°) =  31"));
  EXPECT_EQ(RowOf(ScreenAt(42), 20), " dX 3.00  X 10.50  Y  5.94  z  0.00  u  0.00  h1000.00");
}

TEST_F(ReviewTest, ProposalFollowsTheSliceShownAndANumberBelowTheTableIsAskedAgain) {
  RunReview();
  EXPECT_EQ(RowOf(ScreenAt(13), 19), " Controllo-Variazione-Input Dati Striscia       n. 0");
  EXPECT_EQ(RowOf(ScreenAt(14), 20), " dX 3.00  X  0.00  Y  0.00  z  0.00  u  0.00  h   0.00");
  EXPECT_EQ(RowOf(ScreenAt(20), 19), " Controllo-Variazione-Input Dati Striscia       n. 1");
  EXPECT_EQ(RowOf(ScreenAt(27), 19), " Controllo-Variazione-Input Dati Striscia       n. 4");
  EXPECT_TRUE(RowOf(ScreenAt(28), 20).starts_with(" dX 3.00  X 10.50"));
  for (std::size_t entry : {48u, 49u, 50u}) {
    EXPECT_EQ(RowOf(ScreenAt(entry), 19), " Controllo-Variazione-Input Dati Striscia       n. 5")
        << entry;
  }
}

}  // namespace
}  // namespace morv::test
