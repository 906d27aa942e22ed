// The mistakes engineers make in a case, caught with their likely cause: refused at their
// place with 65 where the input cannot be meant, warned in the text, the JSON and the report
// where it might be.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "document/section_document.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

using Json = nlohmann::json;

// A cut of two layers with a water line, a road load on the crest and one circle, checked to
// the NTC 2018.
constexpr const char* kCut = R"(units = "kN"
ground = [[0, 20], [20, 20], [40, 10], [60, 10]]
base = 0
water = [[0, 15], [60, 8]]
[analysis]
methods = ["bishop"]
slices = 30
[[soil]]
name = "limo"
gamma = 19
c = 5
phi = 28
[[soil]]
name = "argilla"
gamma = 20
c = 20
phi = 24
[[layer]]
soil = "limo"
[[layer]]
soil = "argilla"
top = [[0, 12], [60, 5]]
[[load]]
x = [2, 12]
q = [20, 20]
kind = "Q"
[[surface]]
centre = [42, 36]
radius = 28
[verification]
standard = "NTC2018"
work = "fronte di scavo"
)";

// The case with one line replaced, and the line:column of the replacement's value.
struct Edited {
  std::string text;
  std::string place;  // "caso.toml:LINE:COLUMN: "
};

Edited Edit(const std::string& from, const std::string& to) {
  std::string text = kCut;
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + at, '\n'));
  const std::size_t equals = to.find("= ");
  const std::size_t column = equals == std::string::npos ? 1 : equals + 3;
  return {text, "caso.toml:" + std::to_string(line) + ":" + std::to_string(column) + ": "};
}

class InputMistakesTest : public TempDirectoryTest {};

TEST_F(InputMistakesTest, RefusedWhereTheInputCannotBeMeant) {
  const struct {
    const char* name;
    Edited edited;
    const char* words;
  } rows[] = {
      {"a water line of depths, below the base",
       Edit("water = [[0, 15], [60, 8]]", "water = [[0, -4], [60, -6.5]]"),
       "water: la linea piezometrica sta tutta sotto la base del modello (quota 0 m): forse "
       "profondita' invece di quote?"},
      {"a layer's top above the ground all along",
       Edit("top = [[0, 12], [60, 5]]", "top = [[0, 25], [60, 25]]"),
       "top: il tetto dello strato 2 (\"argilla\") sta tutto sopra il terreno: gli strati sopra "
       "(\"limo\") sparirebbero"},
      {"a soil too light", Edit("gamma = 19", "gamma = 3"),
       "gamma: 3 kN/m3 non e' il peso di un terreno (da 5 a 40 kN/m3)"},
      {"a soil too heavy", Edit("gamma = 19", "gamma = 45"),
       "gamma: 45 kN/m3 non e' il peso di un terreno"},
      {"kN values under units = \"N\"", Edit("units = \"kN\"", "units = \"N\""), nullptr},
      {"a variable load without psi2 in the seismic combination",
       Edit("work = \"fronte di scavo\"\n",
            "work = \"fronte di scavo\"\n[verification.seismic]\nag = 0.2\nS = 1.2\n"),
       "carico variabile senza psi2: la combinazione sismica (NTC 2018, 2.5.3) prende psi2 Q; "
       "dare psi2 o category"},
      {"ag in m/s2",
       Edit("work = \"fronte di scavo\"\n",
            "work = \"fronte di scavo\"\n[verification.seismic]\nag = 1.96\nS = 1.2\n"),
       "ag: 1.96 e' oltre 1 g: ag va in g, non in m/s2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes(directory_ / "caso.toml", row.edited.text);
    const ProgramOutcome run = RunProgram(directory_, "check caso.toml");
    EXPECT_EQ(run.code, 65);
    EXPECT_TRUE(run.output.empty()) << run.output;
    if (row.words != nullptr) {
      EXPECT_NE(run.errors.find(row.words), std::string::npos) << run.errors;
    } else {
      // The first unit weight read in N/m3 is the soil's 19: a value in kN/m3.
      EXPECT_NE(run.errors.find("caso.toml:10:9: gamma: 19 N/m3 non e' il peso di un terreno (da "
                                "5 a 40 kN/m3): e' un valore in kN/m3?"),
                std::string::npos)
          << run.errors;
    }
  }
  // The places of the refusals the reader makes itself.
  WriteBytes(directory_ / "caso.toml", rows[0].edited.text);
  EXPECT_NE(RunProgram(directory_, "check caso.toml").errors.find(rows[0].edited.place + "water"),
            std::string::npos);
  WriteBytes(directory_ / "caso.toml", rows[2].edited.text);
  EXPECT_NE(RunProgram(directory_, "check caso.toml").errors.find(rows[2].edited.place + "gamma"),
            std::string::npos);
}

TEST_F(InputMistakesTest, WarnedInEveryOutputWhereItMightBeMeant) {
  const struct {
    const char* name;
    Edited edited;
    const char* kind;
    const char* words;
  } rows[] = {
      {"a water line below every surface",
       Edit("water = [[0, 15], [60, 8]]", "water = [[0, 6], [60, 6]]"), "water_below_surfaces",
       "water: la linea piezometrica sta sotto ogni superficie analizzata"},
      {"a layer's top above the ground in part",
       Edit("top = [[0, 12], [60, 5]]", "top = [[0, 22], [60, 2]]"), "layer_above_ground",
       "top: il tetto dello strato 2 (\"argilla\") sta sopra il terreno da x = 0.00 a x = 6.00 m"},
      {"phi typed in radians", Edit("phi = 28", "phi = 0.506"), "phi_in_radians",
       "phi: 0.506 gradi: gradi, non radianti?"},
      {"c' typed in N/m2", Edit("c = 5\n", "c = 5000\n"), "strength_in_pascal",
       "c: 5000 kPa: forse un valore in N/m2 (5 kPa)?"},
      {"an unusual unit weight", Edit("gamma = 19", "gamma = 28"), "unusual_unit_weight",
       "gamma: 28 kN/m3 e' fuori dai pesi usuali dei terreni (da 12 a 25 kN/m3)"},
      // A variable load at the toe resists: raised by 1.3 it raises the design k.
      {"a load declared unfavourable that helps", Edit("x = [2, 12]", "x = [45, 55]"),
       "favourable_load", "carico 1: dichiarato sfavorevole, ma amplificato alza il k di progetto"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    WriteBytes(directory_ / "caso.toml", row.edited.text);
    const ProgramOutcome text = RunProgram(directory_, "check caso.toml");
    ASSERT_EQ(text.code, 0) << text.errors;
    EXPECT_NE(text.output.find("ATTENZIONE: caso.toml:"), std::string::npos) << text.output;
    EXPECT_NE(text.output.find(row.words), std::string::npos) << text.output;
    const ProgramOutcome json = RunProgram(directory_, "check caso.toml --json");
    ASSERT_EQ(json.code, 0) << json.errors;
    bool found = false;
    const Json parsed = Json::parse(json.output);
    for (const Json& warning : parsed["case_warnings"])
      found = found || (warning["kind"] == row.kind &&
                        warning["text"].get<std::string>().find(row.words) != std::string::npos);
    EXPECT_TRUE(found) << json.output;
  }
  // The report says it among its warnings, the same words set with their accents.
  ReportSettings settings;
  settings.casePath = "caso.toml";
  const CalculationReport report = BuildCalculationReport(rows[1].edited.text, settings);
  bool said = false;
  for (const ReportBlock& block : report.blocks)
    said = said ||
           block.text.find("sta sopra il terreno da x = 0.00 a x = 6.00 m") != std::string::npos;
  EXPECT_TRUE(said);
  // A case without a mistake has none.
  WriteBytes(directory_ / "caso.toml", kCut);
  const ProgramOutcome clean = RunProgram(directory_, "check caso.toml --json");
  EXPECT_TRUE(Json::parse(clean.output)["case_warnings"].empty()) << clean.output;
}

}  // namespace
}  // namespace morv::test
