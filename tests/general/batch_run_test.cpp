// The worked example through the program itself, answers on its standard input.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "general_run.h"
#include "support/program_run.h"

namespace morv {
namespace {

using test::AppendInput;
using test::Golden;
using test::JobAnswers;
using test::ProgramOutcome;
using test::RunProgram;
using test::WetSections;

class BatchRun : public test::GeneralRunTest {};

TEST_F(BatchRun, WorkedExampleWithWaterThroughTheBatchMode) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", WetSections());
  answers.insert(answers.end(), {"N", "N"});
  std::string typed;
  // Each answer gets its own CR LF, so an empty one, such as the zu of sections 1 and 5, still
  // goes in as a line and the answers after it keep their places.
  for (const std::string& answer : answers) typed += answer + "\r\n";
  const ProgramOutcome outcome = RunProgram(directory_, "--batch", typed);
  EXPECT_EQ(outcome.code, 0) << outcome.errors;
  EXPECT_EQ(Archive(), Golden("worked_example_water.txt"));
  // The dry sections give 1.7937 instead, so a run that lost the three zu levels would fail here
  // too.
  EXPECT_NE(outcome.output.find("Coeff. di stabilita'..............    1.412\n"),
            std::string::npos);
}

}  // namespace
}  // namespace morv
