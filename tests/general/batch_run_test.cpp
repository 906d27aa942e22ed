// The worked example through the program itself, answers on its standard input.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "general_run.h"

namespace morv {
namespace {

using testing::AppendInput;
using testing::Golden;
using testing::JobAnswers;
using testing::ReadBytes;
using testing::WetSections;

class BatchRun : public testing::GeneralRunTest {};

TEST_F(BatchRun, WorkedExampleWithWaterThroughTheBatchMode) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", WetSections());
  answers.insert(answers.end(), {"N", "N"});
  {
    std::ofstream typed(directory_ / "answers.txt", std::ios::binary);
    for (const std::string& answer : answers) typed << answer << "\r\n";
  }
  const std::string command = "cd '" + directory_.string() +
                              "' && '" MORV_BINARY
                              "' --batch < answers.txt > output.txt 2> errors.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(directory_ / "errors.txt");
  EXPECT_EQ(Archive(), Golden("worked_example_water.txt"));
  EXPECT_NE(
      ReadBytes(directory_ / "output.txt").find("Coeff. di stabilita'..............    1.412\n"),
      std::string::npos);
}

}  // namespace
}  // namespace morv
