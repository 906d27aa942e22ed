// `morv search` as a user runs it: the outputs, the replay of the critical circle through the
// dialogue, and the refusals of the command line with their exit codes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/files.h"
#include "support/program_run.h"
#include "support/stated_refusals.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;
using morv::test::ReadBytes;

using Outcome = morv::test::ProgramOutcome;
using morv::test::RunProgram;

constexpr const char* kWorkedExampleSlope =
    "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";

class SearchCommandTest : public morv::test::TempDirectoryTest {
 protected:
  Outcome Run(const std::string& arguments) { return RunProgram(directory_, arguments); }

  void WriteCase(const std::string& text) {
    std::ofstream(directory_ / "caso.toml", std::ios::binary) << text;
  }

  // The pictures need the drawing module, which the program looks for in lib/morv beside it
  // in the build tree; a build may lack it.
  static bool HasDrawingModule() {
    return fs::exists(fs::path(MORV_BINARY).parent_path() / "lib/morv/morv_drawing.so");
  }
};

TEST_F(SearchCommandTest, CriticalAnswersReplayedGiveTheSameKAndAFullReport) {
  WriteCase(std::string(kWorkedExampleSlope) +
            "description = \"Pendio, prova\"\n[search]\nn = 5\nh = 2\nq = 500\n"
            "archive = \"CRITICO.ARC\"\n");
  const Outcome search = Run("search caso.toml --json --out uscita");
  ASSERT_EQ(search.code, HasDrawingModule() ? 0 : 69) << search.errors;
  const nlohmann::json result = nlohmann::json::parse(search.output);
  for (const char* key : {"kind", "method", "k", "k_text", "b1", "b1_text", "b2", "b2_text", "R",
                          "R_text", "n", "C", "circles", "warnings", "best"})
    EXPECT_TRUE(result.contains(key)) << key;
  EXPECT_EQ(result["kind"], "dialogue-slope");
  EXPECT_EQ(result["n"], 5);
  EXPECT_GT(result["circles"].get<long>(), 1000);
  // Every circle evaluated is either admissible or refused for one reason.
  long refused = 0;
  for (const auto& [reason, count] : result["refused"].items()) refused += count.get<long>();
  EXPECT_EQ(result["circles"].get<long>() + refused, result["evaluated"].get<long>());
  EXPECT_EQ(result["refused"]["arithmetic-failure"], result["failures"]);
  EXPECT_GT(result["refused"]["radius-too-small"].get<long>(), 0);
  EXPECT_EQ(result["best"][0]["k"], result["k"]);
  // Each number is a JSON number, written as the float's shortest decimal: a typed value is
  // the float its text reads as, and k is the float that the screen rounds to seven digits.
  for (const char* key : {"b1", "b2", "R", "C"}) {
    ASSERT_TRUE(result[key].is_number()) << key;
    const std::string text = result[std::string(key) + "_text"].get<std::string>();
    EXPECT_EQ(result[key].get<float>(), std::stof(text)) << key;
  }
  ASSERT_TRUE(result["k"].is_number());
  EXPECT_NEAR(result["k"].get<double>(), std::stod(result["k_text"].get<std::string>()), 1e-6);
  EXPECT_NE(search.output.find("\"C\": 0.07,\n"), std::string::npos) << search.output;

  const fs::path out = directory_ / "uscita";
  const std::string answers = ReadBytes(out / "critical-answers.txt");
  EXPECT_TRUE(answers.starts_with(
      "CRITICO.ARC\n\"Pendio, prova\"\n0.07\n1\n10\n5\n18000\n30\n10000\n" +
      result["b1_text"].get<std::string>() + "\n" + result["b2_text"].get<std::string>() + "\n" +
      result["R_text"].get<std::string>() + "\n5\n1\n\n\n\n2\n\n500\n"))
      << answers;
  EXPECT_TRUE(answers.ends_with("5\n\n\n\n2\n\n500\n-1\nN\n")) << answers;

  const Outcome replay = RunProgram(out, "--batch", answers);
  ASSERT_EQ(replay.code, 0) << replay.errors;
  const std::string& screen = replay.output;
  EXPECT_NE(screen.find("Coeff. di stabilit\xc3\xa0...... =  " +
                        result["k_text"].get<std::string>() + "  (C.amm = 1.3)"),
            std::string::npos)
      << screen;
  const std::string report = ReadBytes(out / "CRITICO.ARC");
  EXPECT_NE(report.find("FILE:CRITICO.ARC"), std::string::npos);
  EXPECT_NE(report.find("LAVORO:Pendio, prova"), std::string::npos);
  EXPECT_NE(report.find("Coefficiente di stabilita' del pendio = "), std::string::npos);

  if (HasDrawingModule()) {
    for (const char* picture : {"map.png", "critical.png", "critical.svg"})
      EXPECT_TRUE(fs::exists(out / picture)) << picture;
  } else {
    EXPECT_NE(search.errors.find("map.png, critical.png e critical.svg non scritti"),
              std::string::npos)
        << search.errors;
  }
  // Nothing of a temporary name is left.
  for (const auto& entry : fs::directory_iterator(out))
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(SearchCommandTest, TableNamesTheBestCirclesTheCountAndTheTime) {
  WriteCase(kWorkedExampleSlope);
  const Outcome search = Run("search caso.toml --threads 2");
  ASSERT_EQ(search.code, 0) << search.errors;
  EXPECT_NE(
      search.output.find("     b1(m)     b2(m)      R(m)            k  verifica\n"
                         "         1         1      8.36     1.886666  sufficiente (k >= 1.3)\n"),
      std::string::npos)
      << search.output;
  EXPECT_NE(search.output.find("Cerchi ammissibili valutati: "), std::string::npos);
  EXPECT_NE(search.output.find("Tempo: "), std::string::npos);
  // Standard error is no terminal here: no progress bar.
  EXPECT_EQ(search.errors, "");
}

TEST_F(SearchCommandTest, BadCaseFilesAndEmptySearchesExit65WritingNothing) {
  WriteCase("C = 0.07\nL = 10\nH = 12\nYt = 18000\nf = 30\nc = 10000\n");
  Outcome search = Run("search caso.toml --out uscita");
  EXPECT_EQ(search.code, 65);
  EXPECT_EQ(search.errors, "morv: caso.toml:3:5: H: dislivello max ammesso = 10 m\n");
  EXPECT_FALSE(fs::exists(directory_ / "uscita"));

  // The weight and cohesion typed in kN, as many engineers would today.
  WriteCase("C = 0.07\nL = 10\nH = 5\nYt = 19\nf = 30\nc = 8\n[search]\nh = 1\n");
  search = Run("search caso.toml --out uscita");
  EXPECT_EQ(search.code, 65);
  EXPECT_EQ(search.errors,
            "morv: caso.toml:4:6: Yt: 19 N/m3 e' troppo poco per un terreno: Yt va in N/m3 (19 "
            "kN/m3 = 19000 N/m3)\n");
  EXPECT_FALSE(fs::exists(directory_ / "uscita"));

  // No radius of the range reaches past the half chord of any pair of ends: every circle tried
  // is refused for that one reason.
  WriteCase(std::string(kWorkedExampleSlope) + "[search]\nR = [0, 5]\n");
  search = Run("search caso.toml --out uscita");
  EXPECT_EQ(search.code, 65);
  const morv::test::StatedTries stated = morv::test::ReadTries(morv::test::Parenthesised(
      search.errors, "nessun cerchio ammissibile negli intervalli di b1, b2 e R"));
  ASSERT_TRUE(stated.read) << search.errors;
  EXPECT_GT(stated.tried, 0u);
  EXPECT_EQ(search.errors,
            "morv: caso.toml: nessun cerchio ammissibile negli intervalli di b1, "
            "b2 e R (" +
                std::to_string(stated.tried) + " provati: " + std::to_string(stated.tried) +
                " con raggio troppo piccolo)\n");
  EXPECT_TRUE(fs::is_empty(directory_ / "uscita"));
}

// Circles whose k means nothing are not ranked, even when no other circle is left; the message
// says how many circles were tried and why each was refused, the reasons adding up to all.
TEST_F(SearchCommandTest, NoCriticalCircleWhereNoCircleHasAMeaningfulK) {
  const struct {
    const char* what;
    const char* text;
    const char* reason;  // stated for some circles
    const char* absent;  // stated for none
  } cases[] = {
      {"every driving force below 0", "C = -5\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n",
       "con forze di scorrimento non positive", "con forze resistenti non positive"},
      {"every resisting force below 0",
       "C = 0.07\nL = 10\nH = 5\nYt = 1000\nf = 30\nc = 0\n[search]\nh = 0.01\n",
       "con forze resistenti non positive", "con forze di scorrimento non positive"},
      // Weights near the largest float overflow in the driving force of every circle.
      {"arithmetic overflowing",
       "C = 0.07\nL = 10\nH = 5\nYt = 3e38\nf = 30\nc = 10000\n[search]\nR = [10, 20]\n",
       "per errore di calcolo", "con forze resistenti non positive"},
  };
  const std::string lead = "nessun cerchio ammissibile negli intervalli di b1, b2 e R";
  for (const auto& row : cases) {
    WriteCase(row.text);
    const Outcome search = Run("search caso.toml --json");
    EXPECT_EQ(search.code, 65) << row.what;
    EXPECT_EQ(search.errors.rfind("morv: caso.toml: " + lead + " (", 0), 0u)
        << row.what << ": " << search.errors;
    const morv::test::StatedTries stated =
        morv::test::ReadTries(morv::test::Parenthesised(search.errors, lead));
    ASSERT_TRUE(stated.read) << row.what << ": " << search.errors;
    EXPECT_EQ(stated.RefusedTotal(), stated.tried) << row.what;
    EXPECT_GT(stated.refused.count(row.reason), 0u) << row.what << ": " << search.errors;
    EXPECT_EQ(stated.refused.count(row.absent), 0u) << row.what << ": " << search.errors;
    for (const auto& [words, count] : stated.refused) EXPECT_GT(count, 0u) << row.what << words;
    EXPECT_EQ(search.output, "") << row.what;
  }
}

// A circle that stands only on slices that pull it back is reported with a warning beside
// its k, in the table and in the JSON.
TEST_F(SearchCommandTest, SlicesResistingNegativelyAreWarnedOf) {
  WriteCase(
      "C = 0.07\nL = 10\nH = 5\nYt = 19000\nf = 30\nc = 8000\n"
      "[search]\nh = 0.5\nb1 = [1.25, 1.25]\nb2 = [3.75, 3.75]\nR = [8.29, 8.29]\n");
  const Outcome table = Run("search caso.toml");
  ASSERT_EQ(table.code, 0) << table.errors;
  EXPECT_NE(
      table.output.find("      1.25      3.75      8.29     .9432624  insufficiente (k < 1.3)\n"
                        "                                             attenzione: forza "
                        "resistente negativa nella striscia 1 (pressione dell'acqua)\n"),
      std::string::npos)
      << table.output;
  const Outcome json = Run("search caso.toml --json");
  ASSERT_EQ(json.code, 0) << json.errors;
  const nlohmann::json result = nlohmann::json::parse(json.output);
  const nlohmann::json warning = {
      "forza resistente negativa nella striscia 1 (pressione dell'acqua)"};
  EXPECT_EQ(result["warnings"], warning);
  EXPECT_EQ(result["best"][0]["warnings"], warning);
}

// A critical circle at an end of a range it was searched along may have a lower neighbour
// beyond it: the table and the JSON say so beside its k, for each value at an end; a value the
// user fixed (a range of one value) was not searched and is not warned of.
TEST_F(SearchCommandTest, ACriticalCircleAtAnEndOfItsRangesIsWarnedOf) {
  const struct {
    const char* ranges;
    std::vector<std::string> warnings;
  } cases[] = {
      {"b1 = [2, 6]\nb2 = [0, 20]\nR = [0, 100]\n",
       {"b1 = 2 all'estremo del suo intervallo: il cerchio critico vero puo' stare oltre"}},
      {"b1 = [0, 20]\nb2 = [0, 20]\nR = [0, 8]\n",
       {"R = 8 all'estremo del suo intervallo: il cerchio critico vero puo' stare oltre"}},
      {"b1 = [2, 2]\nb2 = [0, 20]\nR = [0, 100]\n", {}},
      {"", {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.ranges);
    WriteCase(std::string("C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n[search]\n") +
              row.ranges);
    const Outcome json = Run("search caso.toml --json --threads 2");
    ASSERT_EQ(json.code, 0) << json.errors;
    const nlohmann::json result = nlohmann::json::parse(json.output);
    EXPECT_EQ(result["warnings"], nlohmann::json(row.warnings)) << json.output;
    EXPECT_EQ(result["best"][0]["warnings"], nlohmann::json(row.warnings));
    const Outcome table = Run("search caso.toml --threads 2");
    for (const std::string& warning : row.warnings)
      EXPECT_NE(table.output.find("attenzione: " + warning + "\n"), std::string::npos)
          << table.output;
  }
}

TEST_F(SearchCommandTest, AnOutputDirectoryThatCannotBeMadeExits73) {
  WriteCase(kWorkedExampleSlope);
  std::ofstream(directory_ / "file") << "not a directory";
  const Outcome search = Run("search caso.toml --out file/uscita");
  EXPECT_EQ(search.code, 73);
  EXPECT_NE(search.errors.find("morv: cartella file/uscita"), std::string::npos) << search.errors;
  EXPECT_EQ(search.output, "");
}

TEST_F(SearchCommandTest, CommandLineErrorsExit64InItalian) {
  WriteCase(kWorkedExampleSlope);
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"search", "search vuole il nome del file del caso"},
      {"--batch search caso.toml",
       "le modalita' --batch, --window, --terminal e --screens non "
       "valgono con search"},
      {"search caso.toml --window",
       "le modalita' --batch, --window, --terminal e --screens non "
       "valgono con search"},
      {"search caso.toml --screens x",
       "le modalita' --batch, --window, --terminal e --screens "
       "non valgono con search"},
      {"search caso.toml --threads 0", "--threads vuole un numero intero da 1 a 1024"},
      {"search caso.toml --threads due", "--threads vuole un numero intero da 1 a 1024"},
      {"search caso.toml --threads 1025", "--threads vuole un numero intero da 1 a 1024"},
      {"search caso.toml --threads 5000", "--threads vuole un numero intero da 1 a 1024"},
      {"search caso.toml --threads", "--threads vuole il numero dei thread"},
      {"search caso.toml --out", "--out vuole il nome di una cartella"},
      {"search caso.toml --bogus", "opzione sconosciuta: --bogus"},
      {"search caso.toml altro.toml", "opzione sconosciuta: altro.toml"},
  };
  for (const auto& row : cases) {
    const Outcome outcome = Run(row.arguments);
    EXPECT_EQ(outcome.code, 64) << row.arguments;
    EXPECT_EQ(outcome.errors, std::string("morv: ") + row.message + "\nProvare: morv --help\n")
        << row.arguments;
    EXPECT_EQ(outcome.output, "") << row.arguments;
  }
}

TEST_F(SearchCommandTest, HelpExplainsTheCaseFileAndTheDefaultRanges) {
  const Outcome help = Run("search --help");
  EXPECT_EQ(help.code, 0);
  for (const char* part :
       {"Uso: morv search CASO [--out DIR] [--json] [--threads N]", "C  = 0.07", "[search]",
        "b1 = [0, 20]", "B = L + 2 H", "R da 0 a 5 B", "critical-answers.txt"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
  EXPECT_NE(Run("--help").output.find("morv search CASO"), std::string::npos);
}

}  // namespace
