// The options of the dialogue as the command line reads them: repeated options, values glued
// with "=", and the refusals, each with its Italian message and exit code 64.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/program_run.h"
#include "support/temp_directory.h"

namespace {

class OptionsTest : public morv::test::TempDirectoryTest {
 protected:
  // Exit code and standard error of the program with these arguments and no answers.
  std::pair<int, std::string> Run(const std::string& arguments) {
    const morv::test::ProgramOutcome outcome = morv::test::RunProgram(directory_, arguments);
    return {outcome.code, outcome.errors};
  }
};

TEST_F(OptionsTest, RefusalsExit64WithTheirReason) {
  const struct {
    const char* arguments;
    const char* reason;
  } cases[] = {
      {"--bogus", "opzione sconosciuta: --bogus"},
      {"argomento", "opzione sconosciuta: argomento"},
      {"--screens", "--screens vuole il nome di una cartella"},
      {"--batch --terminal", "scegliere una sola modalita' fra --batch, --window e --terminal"},
      {"--window --screens here", "--screens vale solo con --batch"},
      {"--batch=1", "--batch non vuole un valore"},
      {"--plots", "--plots vuole il nome di una cartella"},
      {"print", "print vuole il nome del file di archivio"},
      {"print archivio.txt", "print vuole il file PDF da scrivere: -o FILE.pdf"},
      {"print archivio.txt -o", "-o vuole il nome del file PDF"},
      {"print archivio.txt -o a.pdf --batch",
       "le modalita' --batch, --window, --terminal e --screens non valgono con print"},
      {"search caso.toml --plots here",
       "--record e --plots valgono solo per il dialogo, non con search"},
      {"--record r.txt print archivio.txt -o a.pdf",
       "--record e --plots valgono solo per il dialogo, non con print"},
  };
  for (const auto& row : cases) {
    const auto [code, errors] = Run(row.arguments);
    EXPECT_EQ(code, 64) << row.arguments;
    EXPECT_EQ(errors, std::string("morv: ") + row.reason + "\nProvare: morv --help\n")
        << row.arguments;
  }
}

TEST_F(OptionsTest, RepeatedAndGluedOptionsAreTaken) {
  // With no answers the dialogue ends as the interrupt does, after the first screen.
  EXPECT_EQ(Run("--batch --batch").first, 2);
  EXPECT_EQ(Run("--screens=first --screens second").first, 2);
  EXPECT_TRUE(std::filesystem::exists(directory_ / "second" / "0001.txt"));
  EXPECT_FALSE(std::filesystem::exists(directory_ / "first"));
  EXPECT_EQ(Run("-h").first, 0);
}

}  // namespace
