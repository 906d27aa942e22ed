// morv search on a cross-section, run as a user runs it: the case file, the outputs, the
// refusals, and the replay of the critical polyline into the 1988 dialogue.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/files.h"
#include "support/program_run.h"
#include "support/stated_refusals.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// ACADS problem 1(a) with a grid and vertices small enough for a test.
constexpr const char* kAcads = R"case(description = "ACADS 1(a)"
units = "kN"
ground = [[20, 25], [30, 25], [50, 35], [70, 35]]

[[soil]]
name = "terreno"
gamma = 20
c = 3
phi = 19.6

[[layer]]
soil = "terreno"

[analysis]
slices = 30

[search]
vertices = 5
grid = [9, 9, 9]
archive = "relazione.txt"
)case";

class SectionSearchTest : public TempDirectoryTest {
 protected:
  // The pictures need the drawing module, which the program looks for in lib/morv beside it
  // in the build tree; a build may lack it, and then ends with 69 after its text outputs.
  static bool HasDrawingModule() {
    return std::filesystem::exists(std::filesystem::path(MORV_BINARY).parent_path() /
                                   "lib/morv/morv_drawing.so");
  }
};

TEST_F(SectionSearchTest, ReplaysTheCriticalPolylineIntoTheDialogueWithTheSameK) {
  WriteBytes(directory_ / "acads.toml", kAcads);
  const ProgramOutcome search = RunProgram(directory_, "search acads.toml --json --out out");
  ASSERT_EQ(search.code, HasDrawingModule() ? 0 : 69) << search.errors;
  const nlohmann::json result = nlohmann::json::parse(search.output);
  EXPECT_EQ(result["kind"], "section");
  const nlohmann::json& polyline = result["critical"]["polyline"];
  ASSERT_TRUE(polyline["dialogue"].is_object()) << search.output;
  const std::string kText = polyline["dialogue"]["k_text"];
  EXPECT_EQ(polyline["dialogue"]["k"].get<double>(), std::stod(kText));
  // Every method's k beside each critical surface, and the lowest of each kind.
  for (const char* kind : {"circle", "polyline"}) {
    EXPECT_EQ(result["critical"][kind]["methods"].size(), 4u) << kind;
    EXPECT_GE(result["lowest"][kind].size(), 2u) << kind;
  }
  EXPECT_TRUE(std::filesystem::exists(directory_ / "out" / "critical-slices.csv"));
  if (HasDrawingModule()) {
    for (const char* picture : {"section.svg", "section.png", "map.svg", "map.png"})
      EXPECT_TRUE(std::filesystem::exists(directory_ / "out" / picture)) << picture;
  } else {
    EXPECT_NE(search.errors.find("section.svg, section.png, map.svg e map.png non scritti"),
              std::string::npos)
        << search.errors;
  }

  const ProgramOutcome replay = RunProgram(directory_ / "out", "--batch",
                                           ReadBytes(directory_ / "out" / "critical-answers.txt"));
  ASSERT_EQ(replay.code, 0) << replay.errors;
  EXPECT_NE(replay.output.find("Coeff. di stabilita'..............    " + kText), std::string::npos)
      << replay.output;
  // The report of the general method is in the archive that the case names.
  EXPECT_NE(ReadBytes(directory_ / "out" / "relazione.txt").find("Coefficiente di stabilita'"),
            std::string::npos);
}

TEST_F(SectionSearchTest, RanksByTheDialoguesKWhenAsked) {
  std::string text = kAcads;
  text += "surfaces = [\"polyline\"]\nrank = \"dialogue\"\n";
  WriteBytes(directory_ / "acads.toml", text);
  const ProgramOutcome search = RunProgram(directory_, "search acads.toml --json");
  ASSERT_EQ(search.code, 0) << search.errors;
  const nlohmann::json polyline = nlohmann::json::parse(search.output)["critical"]["polyline"];
  EXPECT_EQ(polyline["ranked_by"], "dialogue");
  EXPECT_FLOAT_EQ(polyline["k"].get<float>(), polyline["dialogue"]["k"].get<float>());
}

struct Refusal {
  const char* keys;
  const char* message;
};

TEST_F(SectionSearchTest, RefusesAWrongSearchTableWithItsPlace) {
  const Refusal refusals[] = {
      {"colour = 1\n", "acads.toml:20:1: chiave sconosciuta in [search]: colour"},
      {"entry = [60, 40]\n", "acads.toml:20:9: entry: la prima ascissa va minore della seconda"},
      {"method = \"sarma\"\n", "acads.toml:20:10: method: metodo sconosciuto"},
      {"surfaces = [\"spiral\"]\n", "acads.toml:20:13: surfaces: valgono"},
      {"rank = \"dialogue\"\nvertices = 8\n", "il metodo generale del dialogo ha al piu' 7"},
      // The replayed dialogue would read a second line as its next answer.
      {"archive = \"\"\"a\nb\"\"\"\n",
       "acads.toml:19:11: archive: il testo deve stare su una riga"},
      {"archive = \"a\\u0000b\"\n", "acads.toml:19:11: archive: Nome del file errato"},
  };
  for (const Refusal& refusal : refusals) {
    std::string text = kAcads;
    text.replace(text.find("vertices = 5\n"), 13, "");
    // A row that gives its own archive takes the place of the case's.
    if (std::string(refusal.keys).starts_with("archive")) {
      const std::size_t archive = text.find("archive = ");
      text.erase(archive, text.find('\n', archive) + 1 - archive);
    }
    text += refusal.keys;
    WriteBytes(directory_ / "acads.toml", text);
    const ProgramOutcome search = RunProgram(directory_, "search acads.toml --out out");
    EXPECT_EQ(search.code, 65) << refusal.keys;
    EXPECT_NE(search.errors.find(refusal.message), std::string::npos)
        << refusal.keys << search.errors;
    EXPECT_FALSE(std::filesystem::exists(directory_ / "out")) << refusal.keys;
  }
}

// The [search] table written as dotted keys among the section's own: the section keeps every
// key that stands between them.
TEST_F(SectionSearchTest, ReadsDottedSearchKeysAmongTheSectionsOwn) {
  std::string section = kAcads;
  section.erase(section.find("[search]"));
  WriteBytes(directory_ / "acads.toml",
             "search.vertices = 5\nbase = 20\nsearch.grid = [9, 9, 9]\n" + section);
  const ProgramOutcome search = RunProgram(directory_, "search acads.toml");
  EXPECT_EQ(search.code, 0) << search.errors;
  EXPECT_NE(search.output.find("quota minima: 20.00 m (la base del modello)"), std::string::npos)
      << search.output;
}

// Where no surface is admissible, the message says, for each kind, how many were tried and
// why each was refused: the reasons add up to all of them, and the one the case provokes is
// among them.
TEST_F(SectionSearchTest, NothingAdmissibleSaysWhyForEachKind) {
  const struct {
    const char* what;
    const char* keys;
    const char* reason;  // stated for some surfaces of every kind searched
    bool all;            // and for all of them
  } cases[] = {
      // The ranges given the other way round: the mass would slide up the slope.
      {"ranges facing the wrong way", "entry = [20, 30]\nexit = [50, 70]\n",
       "scivolano nel verso opposto al pendio", false},
      // Every circle is tangent to a level above the crest.
      {"lowest level above the ground", "surfaces = [\"circle\"]\nlowest = 40\n",
       "non incontrano il terreno due volte", true},
      // A polyline can be drawn only on or below the ground, so below that level.
      {"lowest level above the ground, polylines", "surfaces = [\"polyline\"]\nlowest = 40\n",
       "scendono sotto la quota minima", false},
      // The lower end asked for on the crest, where no surface comes out.
      {"exit range on the crest", "surfaces = [\"circle\"]\nexit = [68, 70]\n",
       "con l'estremo inferiore fuori dell'intervallo exit", false},
  };
  const std::string lead = "nessuna superficie ammissibile nei limiti";
  for (const auto& row : cases) {
    WriteBytes(directory_ / "acads.toml", std::string(kAcads) + row.keys);
    const ProgramOutcome search = RunProgram(directory_, "search acads.toml --threads 3");
    EXPECT_EQ(search.code, 65) << row.what;
    EXPECT_EQ(search.output, "") << row.what;
    EXPECT_EQ(search.errors.rfind("morv: acads.toml: " + lead + " (", 0), 0u)
        << row.what << ": " << search.errors;
    const std::map<std::string, StatedTries> kinds = ReadKinds(Parenthesised(search.errors, lead));
    ASSERT_FALSE(kinds.empty()) << row.what << ": " << search.errors;
    for (const auto& [name, stated] : kinds) {
      ASSERT_TRUE(stated.read) << row.what << ", " << name << ": " << search.errors;
      EXPECT_GT(stated.tried, 0u) << row.what << ", " << name;
      EXPECT_EQ(stated.RefusedTotal(), stated.tried) << row.what << ", " << name;
      const auto found = stated.refused.find(row.reason);
      ASSERT_NE(found, stated.refused.end()) << row.what << ", " << name << ": " << search.errors;
      if (row.all) {
        EXPECT_EQ(found->second, stated.tried) << row.what << ", " << name;
      }
    }
  }
}

// The JSON gives every reason's count beside the surfaces evaluated and admissible, for a kind
// that found nothing as for one that found its critical surface.
TEST_F(SectionSearchTest, TheJsonCountsTheSurfacesRefusedByReason) {
  // Ranges a tenth of a metre wide, which no circle of the coarse grid meets at both ends
  // but every polyline does, since its ends are drawn inside them.
  WriteBytes(directory_ / "acads.toml",
             std::string(kAcads) + "entry = [60, 60.1]\nexit = [24, 24.1]\n");
  const ProgramOutcome search = RunProgram(directory_, "search acads.toml --json --threads 3");
  ASSERT_EQ(search.code, 0) << search.errors;
  const nlohmann::json counts = nlohmann::json::parse(search.output)["counts"];
  for (const char* kind : {"circle", "polyline"}) {
    const nlohmann::json& count = counts[kind];
    ASSERT_TRUE(count["refused"].is_object()) << kind;
    std::uint64_t refused = 0;
    for (const auto& [reason, n] : count["refused"].items()) refused += n.get<std::uint64_t>();
    EXPECT_EQ(count["admissible"].get<std::uint64_t>() + refused,
              count["evaluated"].get<std::uint64_t>())
        << kind;
  }
  EXPECT_EQ(counts["circle"]["admissible"], 0);
  EXPECT_GT(counts["polyline"]["admissible"].get<std::uint64_t>(), 0u);
}

// A warning's slice is counted from 1 in the search's JSON too, as its own text counts it.
TEST_F(SectionSearchTest, TheJsonNumbersAWarningsSliceAsItsTextDoes) {
  WriteBytes(directory_ / "fk.toml",
             "units = \"kN\"\nground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]\n[[soil]]\n"
             "name = \"t\"\ngamma = 20\nc = 25\nphi = 20\n[[layer]]\nsoil = \"t\"\n[search]\n"
             "surfaces = [\"circle\"]\ngrid = [12, 12, 12]\n");
  const ProgramOutcome search = RunProgram(directory_, "search fk.toml --json --threads 3");
  ASSERT_EQ(search.code, 0) << search.errors;
  const nlohmann::json root = nlohmann::json::parse(search.output);
  int warnings = 0;
  for (const nlohmann::json& method : root["critical"]["circle"]["methods"])
    for (const nlohmann::json& warning : method["warnings"]) {
      ++warnings;
      const std::string text = warning["text"];
      const std::string number = std::to_string(warning["slice"].get<int>());
      EXPECT_TRUE(text.find("striscia " + number) != std::string::npos ||
                  text.find("strisce " + number + " e") != std::string::npos)
          << warning.dump();
    }
  EXPECT_GT(warnings, 0) << search.output;
}

}  // namespace
}  // namespace morv::test
