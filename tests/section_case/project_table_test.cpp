#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "case/project_table.h"
#include "support/files.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

class ProjectFileTest : public TempDirectoryTest {
 protected:
  void SetUp() override {
    TempDirectoryTest::SetUp();
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    savedEpoch_ = epoch == nullptr ? "" : epoch;
    hadEpoch_ = epoch != nullptr;
    // 3 May 2024, 10:33 UTC.
    setenv("SOURCE_DATE_EPOCH", "1714732400", 1);
  }
  void TearDown() override {
    if (hadEpoch_)
      setenv("SOURCE_DATE_EPOCH", savedEpoch_.c_str(), 1);
    else
      unsetenv("SOURCE_DATE_EPOCH");
    TempDirectoryTest::TearDown();
  }
  std::optional<ProjectCover> Read(const std::string& text) {
    const std::string path = (directory_ / "progetto.toml").string();
    WriteBytes(path, text);
    why_.clear();
    return ReadProjectFile(path, why_);
  }

  std::string why_;
  std::string savedEpoch_;
  bool hadEpoch_ = false;
};

TEST_F(ProjectFileTest, EveryFieldIsReadAndTheDateDefaultsToTheSourceDate) {
  const auto full = Read(
      "[project]\ntitle = \"Variante SP 12\"\nsite = \"Borgo\"\nclient = \"Provincia\"\n"
      "designer = \"Ing. A. Rossi\"\ndate = 2023-11-30\n");
  ASSERT_TRUE(full) << why_;
  EXPECT_TRUE(full->given);
  EXPECT_EQ(full->title, "Variante SP 12");
  EXPECT_EQ(full->site, "Borgo");
  EXPECT_EQ(full->client, "Provincia");
  EXPECT_EQ(full->designer, "Ing. A. Rossi");
  EXPECT_EQ(full->date, "30/11/2023");
  const auto dated = Read("[project]\ndate = \"marzo 2024\"\n");
  ASSERT_TRUE(dated) << why_;
  EXPECT_EQ(dated->date, "marzo 2024");
  for (const char* text : {"[project]\ntitle = \"Solo il titolo\"\n", "# nessuna tabella\n"}) {
    SCOPED_TRACE(text);
    const auto cover = Read(text);
    ASSERT_TRUE(cover) << why_;
    EXPECT_EQ(cover->date, "03/05/2024");
  }
}

TEST_F(ProjectFileTest, WrongTablesAreRefusedAtTheirLineAndColumn) {
  const struct {
    const char* text;
    const char* where;
    const char* reason;
  } cases[] = {
      {"[project]\ntitle = \"A\"\nengineer = \"B\"\n", ":3:1: ", "chiave sconosciuta"},
      {"[project]\nsite = 12\n", ":2:8: ", "serve un testo"},
      {"project = \"A\"\n", ":1:11: ", "serve una tabella [project]"},
      {"[project\n", ":1:", ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_FALSE(Read(row.text));
    EXPECT_NE(why_.find("progetto.toml" + std::string(row.where)), std::string::npos) << why_;
    EXPECT_NE(why_.find(row.reason), std::string::npos) << why_;
  }
}

}  // namespace
}  // namespace morv::test
