/*
 * Writes circular reports from slice tables filled by hand and checks the text that lands in the
 * archive: number formats, verdict, choice of pages and number of rows. No dialogue runs; a test
 * changes a few fields of the state that SetUp prepared, calls Written and compares what comes
 * back. The archive grows with every report written in a test, so those that write several look at
 * the end of the file or remove it in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "circular/circular_report.h"
#include "circular/circular_state.h"
#include "circular_dialogue.h"
#include "console/console.h"
#include "dialogue/run.h"
#include "support/files.h"
#include "support/scripted_presenter.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// Slightly less than pi / 180: 30 degrees become 0.5235 here and not 0.5236.
constexpr float kDegree = 0.01745f;

// The product is formed in long double and rounded to float once, at the end.
float Radians(long double degrees) { return static_cast<float>(degrees * kDegree); }

// A report written from tables filled by hand, into a fresh directory.
class CircularReportTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // tables would be filled with no directory to write into.
    if (HasFatalFailure()) return;
    run.job.archiveFileName = (directory_ / "R.ARC").string();
    run.job.jobDescription = "prova";
    CircularState& state = run.circular;
    state.slope.L = 10;
    state.slope.H = 5;
    state.circle.b1 = 2;
    state.circle.b2 = 3;
    state.circle.R = 12;
    SliceTable& slices = state.slices;
    // One slice spans b1 + L + b2 = 2 + 10 + 3 = 15 m with its middle at 7.5. The tables are
    // filled from index 1, the number printed in the row.
    slices.n = 1;
    slices.dX = 15;
    slices.X[1] = 7.5f;
    slices.Y[1] = 5.599f;
    slices.z[1] = 2.5f;
    slices.h[1] = 1000;
    slices.Yt[1] = 18000;
    slices.fPrime[1] = Radians(30);
    slices.c[1] = 10000;
    slices.i[1] = Radians(13.7);
    slices.Fs[1] = 10;
    slices.Fr[1] = 20;
    slices.sumFs = 10;
    slices.sumFr = 20;
    // A further circle: pages 3 and 4 only.
    state.anotherCircleAnswer = "s";
  }
  std::string Written() {
    // The pages are chosen from the state at this moment, so a test must set the answer before
    // calling. The whole archive is returned, earlier reports included.
    WriteCircularReport(run.job, run.circular, NextReportPages(run.circular));
    return ReadBytes(directory_ / "R.ARC");
  }

  ScriptedPresenter presenter;
  Console console{presenter};
  // Only its job and circular state are used. It is built on the console, which must come before
  // it.
  morv::Run run{console};
};

TEST_F(CircularReportTest, AnglesAreWrittenInDegreesAndInclinationsCutDownwards) {
  struct Case {
    long double fPrimeDegrees;
    long double iDegrees;
    const char* angles;  // the f' and i columns
  };
  // Cutting downwards goes towards the lower number, not towards zero: 5.735 gives 5.73 but -5.735
  // gives -5.74.
  for (const Case& row : {Case{30, 13.7L, "  30.00   13.70"}, Case{30, 5.735L, "  30.00    5.73"},
                          Case{30, -5.735L, "  30.00   -5.74"}, Case{0, -0.748L, "   0.00   -0.75"},
                          Case{33.3L, 0, "  33.30    0.00"},
                          // Just under a half hundredth: the lift carries it to the next one.
                          Case{30.004L, 0, "  30.01    0.00"}}) {
    SCOPED_TRACE(row.angles);
    run.circular.slices.fPrime[1] = Radians(row.fPrimeDegrees);
    run.circular.slices.i[1] = Radians(row.iDegrees);
    const std::string report = Written();
    // DataRow reads the first table it finds, so the text is cut to the newest report: back from
    // the last "pag. 3" to the page break that opens that page.
    const std::string last = report.substr(report.rfind("\f\r\nMORV", report.rfind("pag. 3")));
    // Counted from 0, f' fills positions 46 to 53 and i 54 to 61; starting at 47 drops one leading
    // blank.
    EXPECT_EQ(DataRow(last, 1).substr(47, 15), row.angles);
  }
}

TEST_F(CircularReportTest, DataRowFillsEveryFieldOfThePicture) {
  run.circular.slices.q[1] = 2500;
  // Y = 5.599 comes out as 5.60, so this column is not simply cut as the inclination is.
  EXPECT_EQ(DataRow(Written(), 1),
            "   1       7.50   5.60    2.50 1000.00   18000   30.00   13.70   10000    2500");
}

TEST_F(CircularReportTest, CoefficientIsCutToThreeDecimalsAndTheVerdictComparesTheQuotient) {
  struct Case {
    float sumFr;
    float sumFs;
    const char* ending;
  };
  // The printed figure cannot give the verdict. As a float 1.3 is about 1.29999995, which prints
  // as 1.299 and is stable, while 12.999999 / 10 is a little smaller, prints the same 1.299 and is
  // unstable. A negative quotient has its sign in place of the leading blank.
  for (const Case& row :
       {Case{13, 10, " 1.3 \r\n\r\nIL PENDIO ESAMINATO E' STABILE, C > 1.30\r\n"},
        Case{12.999999f, 10, " 1.299 \r\n\r\nIL PENDIO ESAMINATO E' INSTABILE, C < 1.30\r\n"},
        Case{19.9999f, 10, " 1.999 \r\n\r\nIL PENDIO ESAMINATO E' STABILE, C > 1.30\r\n"},
        Case{-5, 10, "-.5 \r\n\r\nIL PENDIO ESAMINATO E' INSTABILE, C < 1.30\r\n"},
        // A quotient that is the admissible value itself is stable.
        Case{1.3f, 1, " 1.299 \r\n\r\nIL PENDIO ESAMINATO E' STABILE, C > 1.30\r\n"}}) {
    SCOPED_TRACE(row.ending);
    run.circular.slices.sumFr = row.sumFr;
    run.circular.slices.sumFs = row.sumFs;
    EXPECT_TRUE(
        Written().ends_with(std::string("Coefficiente di stabilita' del pendio = ") + row.ending));
  }
}

TEST_F(CircularReportTest, TheKeptAnswerChoosesTheFullOrTheShortReport) {
  struct Case {
    const char* answer;
    int headings;
  };
  for (const Case& row : {Case{"", 5}, Case{"n", 5}, Case{"si", 5}, Case{"s", 2}, Case{"S", 2}}) {
    SCOPED_TRACE(row.answer);
    // The checks on how the report starts need a file that holds this one alone. Removing a file
    // that does not exist yet, as in the first row, is no error.
    std::filesystem::remove(run.job.archiveFileName);
    run.circular.anotherCircleAnswer = row.answer;
    run.circular.fullReportWritten = true;  // an earlier circle of the run was reported
    const std::string report = Written();
    EXPECT_EQ(Count(report, "PROGRAMMA:MORV/VERIFICA"), row.headings);
    EXPECT_EQ(report.starts_with("\f\r\n"), row.headings == 2);
    // The cover opens with 20 empty lines, directly followed by the heading.
    std::string cover;
    for (int line = 0; line < 20; ++line) cover += "\r\n";
    EXPECT_EQ(report.starts_with(cover + "MORV - verifica"), row.headings == 5);
  }
}

TEST_F(CircularReportTest, AFractionalSliceCountWritesTheWholeSlicesOnly) {
  SliceTable& slices = run.circular.slices;
  slices.n = 3.5f;
  // Slice 4 gets a position too, so a count rounded up to 4 would show as a row of its own.
  for (int j = 2; j <= 4; ++j) slices.X[j] = static_cast<float>(j);
  const std::string report = Written();
  EXPECT_TRUE(DataRow(report, 3).starts_with("   3       3.00"));
  // The page break follows the third row.
  EXPECT_EQ(DataRow(report, 4), "\f");
  // The slice width from SetUp is expected three times, as often as there are whole slices in 3.5.
  EXPECT_EQ(Count(report, "        15.00 "), 3);
}

}  // namespace
}  // namespace morv::test
