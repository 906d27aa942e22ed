#include <gtest/gtest.h>

#include <string>

#include "circular_dialogue.h"

namespace morv::test {
namespace {

class FurtherCirclesTest : public CircularDialogueTest {
 protected:
  // The worked example, then a second circle whose review gives slice 2 a water table 1 m
  // down, a cohesion of 20000 and a load of 5000, then a third circle of radius 15 that only looks
  // at slice 2. Entries: 13 and 14 end the first circle; 15 to 18 the second circle, 19 to 26 its
  // review and 27 its question; 28 to 31 the third circle, 32 to 39 its review, 40 the end.
  void RunThreeCircles() {
    const std::vector<std::string> sixEnters(6, "");
    ASSERT_EQ(RunDialogue(Join({JobLines(),
                                SlopeLines(),
                                CircleLines(),
                                {"-1", "s"},
                                CircleLines(),
                                {"2", "", "", "", "1", "20000", "5000", "-1", "s"},
                                CircleLines("15"),
                                {"2"},
                                sixEnters,
                                {"-1", "n"}})),
              0);
    ASSERT_TRUE(presenter->AllTyped());
    ASSERT_EQ(presenter->screens.size(), 41u);
  }
};

TEST_F(FurtherCirclesTest, AFurtherCircleStartsOnAClearedScreenWithoutTheSlope) {
  RunThreeCircles();
  EXPECT_EQ(ScreenAt(15),
            "Cerchio Critico di Prova:\n"
            "Posizione punto (R) da testa pendio.....      b1(m) =\n" +
                std::string(23, '\n'));
}

TEST_F(FurtherCirclesTest, EveryFurtherCircleAppendsPagesThreeAndFourOnly) {
  RunThreeCircles();
  const std::string archive = Archive();
  const std::string full = Golden("worked_example.txt");
  ASSERT_EQ(archive.substr(0, full.size()), full);
  const std::string further = archive.substr(full.size());
  const auto third = further.find("\f\r\n", further.find("IL PENDIO ESAMINATO"));
  ASSERT_EQ(further.find("\f\r\n"), 0u);
  for (const std::string& report : {further.substr(0, third), further.substr(third)}) {
    SCOPED_TRACE(report);
    EXPECT_EQ(report.find("\f\r\nMORV - verifica"), 0u);
    EXPECT_EQ(Count(report, "PROGRAMMA:MORV/VERIFICA DI STABILITA' DEL PENDIO\r\n"), 2);
    EXPECT_EQ(Count(report, "\f\r\n"), 2);
    EXPECT_EQ(Count(report, "pag. 1"), 0);
    EXPECT_EQ(Count(report, "pag. 3\r\n"), 1);
    EXPECT_EQ(Count(report, "pag. 4\r\n"), 1);
    EXPECT_TRUE(report.ends_with("IL PENDIO ESAMINATO E' STABILE, C > 1.30\r\n"));
  }
  // Slice 2 keeps its water table and its load into the third circle, but takes the
  // reference cohesion again.
  EXPECT_EQ(DataRow(further.substr(0, third), 2),
            "   2       4.50   4.42    3.17    1.00   18000   30.00   29.21   20000    5000");
  EXPECT_EQ(DataRow(further.substr(third), 2).substr(30, 8), "    1.00");
  EXPECT_EQ(DataRow(further.substr(third), 2).substr(62), "   10000    5000");
  EXPECT_EQ(DataRow(further.substr(third), 1).substr(30, 8), " 1000.00");
  EXPECT_EQ(DataRow(further.substr(third), 3).substr(70), "       0");
}

TEST_F(FurtherCirclesTest, TheReviewOfTheNextCircleShowsTheWaterTableKept) {
  RunThreeCircles();
  EXPECT_EQ(RowOf(ScreenAt(33), 20).substr(46), "h   1.00");
  // The shorter value leaves the tail of the longer z before it standing on the row.
  EXPECT_EQ(RowOf(ScreenAt(36), 22).substr(0, 60),
            " Profondita' della piezometrica dal p.campagna... h(m) =  1 ");
}

}  // namespace
}  // namespace morv::test
