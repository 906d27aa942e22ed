/*
 * Runs the start-up dialogue with scripted answers and checks which typed job data are taken,
 * which are refused and how they are stored. Answers are used up one per prompt, in the order
 * archive name, description, C, surface type, so each refused answer needs one more after it. The
 * tests are tables of cases: two look at the recorded screens and the last one at the job record
 * left by the run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup_run.h"

namespace morv {
namespace {

using test::ChoseCircular;
using test::RowOf;
using test::RunStartup;

// Only the exact answer "2", blanks around it aside, chooses the general surface.
TEST(SurfaceChoice, ExactTwoChoosesTheGeneralSurface) {
  struct Case {
    const char* typed;
    bool circular;
  };
  const Case cases[] = {
      {"2", false}, {" 2 ", false}, {"\t2", false}, {"\"2\"", false}, {"1", true},   {"", true},
      {"02", true}, {"2.0", true},  {"22", true},   {"x", true},      {"2 1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("surface type \"") + c.typed + "\"");
    // The first three answers only carry the run to the fourth prompt, where the typed text is
    // tried.
    const auto run = RunStartup({"a", "b", "0", c.typed});
    EXPECT_EQ(ChoseCircular(run), c.circular);
  }
}

// A refused entry leaves an empty row, says "Ricominciare da capo" and asks again below.
TEST(JobEntry, RefusedEntriesAreAskedAgainOnTheFollowingRows) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    int promptRow;
    const char* prompt;
  };
  const Case cases[] = {
      {"description with commas",
       {"a", "Muro, via Roma", "\"Muro, via Roma\"", "0", "2"},
       17,
       " Descrizione del Lavoro.........................."},
      {"decimal comma in C",
       {"a", "b", "0,08", "0.08", "2"},
       18,
       " Coeff.Intensita'Sismica C (0.07-0.10)..........."},
      {"surface type 2,1",
       {"a", "b", "0", "2,1", "2"},
       19,
       " 1=Sup. di scorrimento circolare; 2=Sup.qualsiasi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = RunStartup(c.answers);
    // The screen when the refused prompt waits for the second time.
    const int refusedAt = c.promptRow - 16 + 1;
    // Screen 0 is the wait on row 16, so the prompt on row 17 first waits at index 1 and, once
    // refused, again at index 2. The assertion guards the indexing below.
    ASSERT_GT(run.screens.size(), static_cast<std::size_t>(refusedAt));
    const std::string& again = run.screens[refusedAt];
    EXPECT_EQ(RowOf(again, c.promptRow + 1), "");
    EXPECT_EQ(RowOf(again, c.promptRow + 2), "Ricominciare da capo");
    EXPECT_EQ(RowOf(again, c.promptRow + 3), c.prompt);
    // The closing 2 reaches the surface prompt only if exactly one answer was refused before it.
    EXPECT_FALSE(ChoseCircular(run));
  }
}

TEST(JobEntry, TextsAndCAreTakenAsTheLineEntryGivesThem) {
  struct Case {
    const char* what;
    std::vector<std::string> answers;
    const char* description;
    float C;
  };
  const Case cases[] = {
      {"quoted description keeps its commas",
       {"a", "\"Muro, via Roma\"", "0.08", "2"},
       "Muro, via Roma",
       0.08f},
      {"unquoted description trimmed", {"a", "  Muro via Roma  ", "5", "2"}, "Muro via Roma", 5},
      {"refused comma, then the point", {"a", "b", "0,08", "0.08", "2"}, "b", 0.08f},
      {"empty C is 0", {"a", "b", "", "2"}, "b", 0},
      {"C outside the advised range", {"a", "b", "-0.5", "2"}, "b", -0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = RunStartup(c.answers);
    EXPECT_EQ(run.job.jobDescription, c.description);
    // Compared exactly, so the expected values are float literals rather than doubles.
    EXPECT_EQ(run.job.seismicCoefficient, c.C);
    // Also shows that no answer slipped to another prompt.
    EXPECT_EQ(run.job.surfaceType, "2");
  }
}

}  // namespace
}  // namespace morv
