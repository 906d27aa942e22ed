#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_run.h"

namespace morv {
namespace {

using test::AppendInput;
using test::DrySections;
using test::JobAnswers;
using test::WetSections;

class ReportRun : public test::GeneralRunTest {
 protected:
  void ExpectArchive(const test::GoldenFile& golden) {
    EXPECT_TRUE(test::MatchesGoldenArchive(Archive(), golden));
  }
};

TEST_F(ReportRun, WorkedExampleWithoutWater) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  ExpectArchive(test::kGeneralWorkedExample);
}

TEST_F(ReportRun, WorkedExampleWithWater) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", WetSections());
  answers.insert(answers.end(), {"", "no"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  ExpectArchive(test::kGeneralWaterWorkedExample);
}

}  // namespace
}  // namespace morv
