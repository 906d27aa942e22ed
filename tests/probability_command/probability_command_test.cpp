#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "document/section_document.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace morv {
namespace {

using test::ReadBytes;
using test::RunProgram;
using test::WriteBytes;

// The undrained slope of the exact cases, with its fixed circle.
const std::string kSection = R"(units = "kN"
ground = [[-30, 10], [10, 10], [20, 0], [50, 0]]
water = [[-30, 3], [50, -3]]
[[soil]]
name = "argilla"
gamma = 18
cu = 40
[[soil]]
name = "sabbia"
gamma = 19
c = 0
phi = 32
[[layer]]
soil = "argilla"
[[layer]]
soil = "sabbia"
top = [[-30, -6], [50, -6]]
[[load]]
x = [-10, 5]
q = [10, 10]
[[surface]]
centre = [14, 20]
radius = 21
)";

const std::string kProbability = R"([probability]
samples = 1000
seed = 5
sampling = "latin-hypercube"
below = [1.3]
[[random]]
variable = "soil.argilla.cu"
distribution = "lognormal"
cov = 0.25
[[random]]
variable = "soil.argilla.gamma"
distribution = "normal"
sd = 0.5
min = 16
[[random]]
variable = "load.1.q"
distribution = "triangular"
min = 0
mode = 10
max = 30
[[random]]
variable = "water.shift"
distribution = "uniform"
min = -1
max = 1
[[correlation]]
variables = ["soil.argilla.cu", "soil.argilla.gamma"]
rho = 0.4
)";

class ProbabilityCommandTest : public test::TempDirectoryTest {
 protected:
  test::ProgramOutcome Run(const std::string& arguments) {
    return RunProgram(directory_, arguments);
  }
  void WriteCase(const std::string& text) { WriteBytes(directory_ / "caso.toml", text); }
};

TEST_F(ProbabilityCommandTest, GivesEveryFigureInItsJson) {
  WriteCase(kSection + kProbability);
  const test::ProgramOutcome run = Run("probability caso.toml --json");
  ASSERT_EQ(run.code, 0) << run.errors;
  const nlohmann::json json = nlohmann::json::parse(run.output);
  EXPECT_EQ(json["kind"], "probability");
  EXPECT_EQ(json["samples"], 1000);
  EXPECT_EQ(json["with_k"].get<int>() + 0, json["outcomes"]["k"].get<int>());
  for (const char* key : {"k_mean", "k_sd", "pf", "beta_normal", "beta_lognormal", "fosm",
                          "sensitivity", "convergence", "deterministic"})
    EXPECT_TRUE(json.contains(key)) << key;
  EXPECT_EQ(json["variables"].size(), 4u);
  EXPECT_EQ(json["variables"][1]["min"], 16);
  EXPECT_EQ(json["sample_k"].size(), 1000u);
  EXPECT_EQ(json["below"][0]["k"], 1.3);
  // The mean of a variable given by cov is the case's value.
  EXPECT_EQ(json["variables"][0]["mean"], 40);
  EXPECT_EQ(json["variables"][0]["sd"], 10);
}

// --out writes each sample's values and k, and the plots through the drawing module.
TEST_F(ProbabilityCommandTest, WritesTheSamplesAndThePlots) {
  WriteCase(kSection + kProbability);
  const test::ProgramOutcome run = Run("probability caso.toml --out uscita");
  ASSERT_TRUE(run.code == 0 || run.code == 69) << run.errors;
  const std::string csv = ReadBytes(directory_ / "uscita" / "probability-samples.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "sample,soil.argilla.cu,soil.argilla.gamma,load.1.q,water.shift,k,outcome");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1001);
  if (run.code == 69) GTEST_SKIP() << "no drawing module in this build";
  for (const char* stem : {"histogram", "cumulative", "convergence", "sensitivity"})
    for (const char* ending : {".svg", ".png"})
      EXPECT_TRUE(std::filesystem::exists(directory_ / "uscita" / (std::string(stem) + ending)))
          << stem << ending;
}

// A cluster runs blocks of the samples on several machines: four blocks, joined in any order,
// give the JSON of one run byte for byte, and so do one thread and many.
TEST_F(ProbabilityCommandTest, JoinsFourBlocksIntoTheJsonOfOneRun) {
  WriteCase(kSection + kProbability);
  const test::ProgramOutcome whole = Run("probability caso.toml --json --threads 1");
  ASSERT_EQ(whole.code, 0) << whole.errors;
  const test::ProgramOutcome many = Run("probability caso.toml --json --threads 6");
  EXPECT_EQ(many.output, whole.output);
  for (int block = 1; block <= 4; ++block) {
    const std::string name = "blocco-" + std::to_string(block) + ".json";
    const test::ProgramOutcome part =
        Run("probability caso.toml --json --block " + std::to_string(block) + "/4 > /dev/null; '" +
            std::string(MORV_BINARY) + "' probability caso.toml --json --block " +
            std::to_string(block) + "/4 --threads 3");
    ASSERT_EQ(part.code, 0) << part.errors;
    WriteBytes(directory_ / name, part.output);
    EXPECT_EQ(nlohmann::json::parse(part.output)["sample_k"].size(), 250u);
  }
  const test::ProgramOutcome merged =
      Run("probability merge blocco-3.json blocco-1.json blocco-4.json blocco-2.json --json");
  ASSERT_EQ(merged.code, 0) << merged.errors;
  EXPECT_EQ(merged.output, whole.output);
}

TEST_F(ProbabilityCommandTest, RefusesBlocksThatAreNotOneRun) {
  WriteCase(kSection + kProbability);
  for (int block = 1; block <= 3; ++block)
    WriteBytes(directory_ / ("b" + std::to_string(block) + ".json"),
               Run("probability caso.toml --json --block " + std::to_string(block) + "/3").output);
  std::string other = kSection + kProbability;
  other.replace(other.find("seed = 5"), 8, "seed = 6");
  WriteCase(other);
  WriteBytes(directory_ / "altro.json", Run("probability caso.toml --json --block 2/3").output);
  WriteBytes(directory_ / "rotto.json", "{\"kind\": \"probability\"");
  struct Row {
    std::string files, message;
  };
  const Row rows[] = {
      {"b1.json b3.json", "mancano i blocchi 2 di 3"},
      {"b1.json b2.json b2.json b3.json", "il blocco 2 e' gia' dato"},
      {"b1.json altro.json b3.json", "altro.json: blocco di un'altra analisi"},
      {"b1.json rotto.json", "rotto.json: non e' un JSON valido"},
      {"b1.json assente.json", "assente.json: non e' un file"},
  };
  for (const Row& row : rows) {
    const test::ProgramOutcome run = Run("probability merge " + row.files + " --json");
    EXPECT_EQ(run.code, 65) << row.files;
    EXPECT_NE(run.errors.find(row.message), std::string::npos) << row.files << ": " << run.errors;
    EXPECT_EQ(run.output, "") << row.files;
  }
}

// Every fault of the tables is refused with its place in the file and the exit code 65.
TEST_F(ProbabilityCommandTest, RefusesFaultyTablesWithTheirPlace) {
  const std::string head = kSection + "[probability]\nsamples = 100\n";
  struct Row {
    std::string tables, message;
  };
  const Row rows[] = {
      {"[[random]]\nvariable = \"soil.ghiaia.c\"\ndistribution = \"normal\"\nsd = 1\n",
       ":27:12: soil.ghiaia.c: nessun terreno di nome \"ghiaia\""},
      {"[[random]]\nvariable = \"soil.argilla.phi\"\ndistribution = \"normal\"\nsd = 1\n",
       "condizioni non drenate"},
      {"[[random]]\nvariable = \"soil.sabbia.cu\"\ndistribution = \"normal\"\nsd = 1\n",
       "condizioni drenate"},
      {"[[random]]\nvariable = \"soil.sabbia.cu_gradient\"\ndistribution = \"normal\"\nsd = 1\n",
       "condizioni drenate"},
      {"[[random]]\nvariable = \"soil.argilla.e\"\ndistribution = \"normal\"\nsd = 1\n",
       "di un terreno variano gamma, c, phi, cu e cu_gradient"},
      {"[[random]]\nvariable = \"load.2.q\"\ndistribution = \"normal\"\nsd = 1\n",
       "load.2.q: il caso ha 1 carichi, numerati da 1"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 1\ncov = 0.1\n",
       "una sola fra sd"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"uniform\"\nmin = 1\n",
       "una distribuzione uniforme richiede min e max"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"uniform\"\nmin = 1\nsd = 2\n"
       "max = 3\n",
       "chiave sconosciuta in [[random]] con distribution = \"uniform\": sd"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"weibull\"\nsd = 1\n",
       "distribution: vale \"normal\""},
      {"[[random]]\nvariable = \"rain\"\ndistribution = \"normal\"\nsd = 1\n",
       "rain: variabile sconosciuta"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 1\n"
       "[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 2\n",
       "soil.argilla.cu: variabile gia' data"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 1\n"
       "[[correlation]]\nvariables = [\"soil.argilla.cu\", \"seismic.kh\"]\nrho = 0.5\n",
       "\"seismic.kh\" non e' una variabile di [[random]]"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 1\n"
       "[[correlation]]\nvariables = [\"soil.argilla.cu\", \"soil.argilla.cu\"]\nrho = 0.5\n",
       "lega una variabile con se stessa"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 1\n"
       "[[correlation]]\nvariables = [\"soil.argilla.cu\", \"soil.argilla.gamma\"]\nrho = 1\n",
       "rho: va fra -1 e 1 esclusi"},
      {"[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\nsd = 5\nmin = 200\n"
       "max = 300\n",
       "troncano tutta la probabilita'"},
      {"", "[probability] senza [[random]]"},
  };
  for (const Row& row : rows) {
    WriteCase(head + row.tables);
    const test::ProgramOutcome run = Run("probability caso.toml");
    EXPECT_EQ(run.code, 65) << row.tables;
    EXPECT_NE(run.errors.find("caso.toml:"), std::string::npos) << row.tables << run.errors;
    EXPECT_NE(run.errors.find(row.message), std::string::npos) << row.tables << run.errors;
  }
  WriteCase(kSection +
            "[[random]]\nvariable = \"soil.argilla.cu\"\ndistribution = \"normal\"\n"
            "sd = 1\n");
  EXPECT_NE(Run("probability caso.toml").errors.find("valgono solo con una tabella [probability]"),
            std::string::npos);
  WriteCase(kSection);
  EXPECT_NE(Run("probability caso.toml").errors.find("il caso non ha una tabella [probability]"),
            std::string::npos);
}

// Every command reads the tables of the probabilistic analysis and refuses a wrong one alike;
// those that do not use them say so.
TEST_F(ProbabilityCommandTest, IsReadByEveryCommandAndNotedByThoseThatDoNotUseIt) {
  WriteCase(kSection + kProbability);
  for (const char* command : {"check", "search"}) {
    const test::ProgramOutcome run = Run(std::string(command) + " caso.toml");
    EXPECT_EQ(run.code, 0) << command << run.errors;
    EXPECT_NE(run.errors.find("[probability] non usata"), std::string::npos) << command;
  }
  WriteCase(kSection +
            "[probability]\n[[random]]\nvariable = \"rain\"\ndistribution = "
            "\"normal\"\nsd = 1\n");
  for (const char* command : {"check", "search", "probability"}) {
    const test::ProgramOutcome run = Run(std::string(command) + " caso.toml");
    EXPECT_EQ(run.code, 65) << command;
    EXPECT_NE(run.errors.find("rain: variabile sconosciuta"), std::string::npos) << command;
  }
}

// The calculation report adds the chapter, with the figures of the command itself.
TEST_F(ProbabilityCommandTest, AddsItsChapterToTheCalculationReport) {
  WriteCase(kSection + kProbability);
  const nlohmann::json json = nlohmann::json::parse(Run("probability caso.toml --json").output);
  ReportSettings settings;
  settings.casePath = "caso.toml";
  settings.threads = 4;
  const CalculationReport report = BuildCalculationReport(kSection + kProbability, settings);
  std::vector<std::string> chapters;
  std::string pf;
  for (const ReportBlock& block : report.blocks) {
    if (block.kind == ReportBlock::Kind::Chapter) chapters.push_back(block.text);
    for (const std::vector<std::string>& row : block.table.rows)
      if (row.size() == 2 && row[0] == "Pf = P(k < 1) (errore standard)") pf = row[1];
  }
  ASSERT_GE(chapters.size(), 2u);
  EXPECT_EQ(chapters[chapters.size() - 2], "5. Analisi probabilistica");
  EXPECT_EQ(chapters.back().substr(0, 3), "6. ");
  char expected[32];
  std::snprintf(expected, sizeof expected, "%.4f", json["pf"].get<double>());
  EXPECT_EQ(pf.substr(0, pf.find(' ')), expected);
}

TEST_F(ProbabilityCommandTest, RefusesABadBlock) {
  WriteCase(kSection + kProbability);
  for (const char* block : {"0/4", "5/4", "2-4", "1/", "a/b"}) {
    const test::ProgramOutcome run = Run(std::string("probability caso.toml --block ") + block);
    EXPECT_EQ(run.code, 64) << block;
    EXPECT_NE(run.errors.find("--block"), std::string::npos) << block << run.errors;
  }
}

// With a search on every sample, the critical circles of the samples that fail are given.
TEST_F(ProbabilityCommandTest, SearchesEverySampleInTheSearchMode) {
  std::string section = kSection;
  section.erase(section.find("[[surface]]"));
  WriteCase(section +
            "[search]\nsurfaces = [\"circle\"]\ngrid = [8, 8, 8]\n[probability]\nsamples = 40\n"
            "mode = \"search\"\ngrid = 6\n[[random]]\nvariable = \"soil.argilla.cu\"\n"
            "distribution = \"normal\"\ncov = 0.3\n");
  const test::ProgramOutcome run = Run("probability caso.toml --json");
  ASSERT_EQ(run.code, 0) << run.errors;
  const nlohmann::json json = nlohmann::json::parse(run.output);
  EXPECT_EQ(json["mode"], "search");
  ASSERT_TRUE(json.contains("failed_surfaces"));
  int failed = 0;
  for (const nlohmann::json& k : json["sample_k"])
    if (!k.is_null() && k.get<double>() < 1) ++failed;
  EXPECT_EQ(json["failed_surfaces"].size(), static_cast<std::size_t>(failed));
  EXPECT_EQ(json["failed"], failed);
}

}  // namespace
}  // namespace morv
