/*
 * Runs the worked example in-process, without and with its water table, and compares the whole
 * archive file with a golden copy. Both tests type the job data, the five sections and two
 * refusals: the first refusal lets the report be written, the second ends the run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "general_run.h"

namespace morv {
namespace {

using test::AppendInput;
using test::DrySections;
using test::Golden;
using test::JobAnswers;
using test::WetSections;

class ReportRun : public test::GeneralRunTest {
 protected:
  // Compares the whole archive file with a golden file; a mismatch leaves the actual bytes
  // beside the build for a look.
  void ExpectArchive(const std::string& golden) {
    const std::string actual = Archive();
    if (actual != Golden(golden)) {
      std::ofstream(std::string("/tmp/") + golden + "-ACTUAL", std::ios::binary) << actual;
      ADD_FAILURE() << "archive differs from " << golden << ", see /tmp/" << golden << "-ACTUAL";
    }
  }
};

TEST_F(ReportRun, WorkedExampleWithoutWater) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", DrySections());
  answers.insert(answers.end(), {"N", "N"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  ExpectArchive("worked_example.txt");
}

TEST_F(ReportRun, WorkedExampleWithWater) {
  std::vector<std::string> answers = JobAnswers();
  AppendInput(answers, "5", WetSections());
  // An empty answer and "no" must refuse just as "N" does, since only a lone "S" or "s" goes back
  // to the input.
  answers.insert(answers.end(), {"", "no"});
  const auto run = RunGeneral(answers);
  EXPECT_EQ(run.exitCode, 0);
  ExpectArchive("worked_example_water.txt");
}

}  // namespace
}  // namespace morv
