// What a case is and what each command does with each of its tables: decided in one place,
// the same refusal of a wrong table from every command, and a note for every table a command
// reads but leaves unused, never silence.

#include <gtest/gtest.h>

#include <string>

#include "case/case_error.h"
#include "case/case_kind.h"
#include "case/section_case.h"
#include "case/section_search_case.h"
#include "case/slope_case.h"
#include "section_case/case_texts.h"
#include "support/files.h"
#include "support/program_run.h"
#include "support/temp_directory.h"

namespace morv {
namespace {

const std::string kSection = kHead + kSoil + kLayer;
const std::string kSlope = "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";
const std::string kTrial = "[[circle]]\nb1 = 1\nb2 = 1\nR = 9\n";
// A search small enough for a test: a coarse grid of circles alone.
const std::string kSectionSearch = "[search]\nsurfaces = [\"circle\"]\ngrid = [4, 4, 4]\n";
const std::string kSlopeSearch = "[search]\nb1 = [0, 2]\nb2 = [0, 2]\nR = [5, 12]\n";

TEST(CaseContents, AreDecidedFromTheTopKeys) {
  const struct {
    const char* name;
    std::string text;
    CaseKind kind;
    bool surfaces, search;
  } cases[] = {
      {"cross-section with a circle", kSection + kCircle, CaseKind::CrossSection, true, false},
      {"cross-section to search", kSection + kSectionSearch, CaseKind::CrossSection, false, true},
      {"dialogue slope with a trial circle", kSlope + kTrial, CaseKind::DialogueSlope, true, false},
      {"dialogue slope to search", kSlope + kSlopeSearch, CaseKind::DialogueSlope, false, true},
      // Units or a ground make a cross-section, whose reader then refuses the dialogue's keys.
      {"both kinds' keys", kSlope + kHead, CaseKind::CrossSection, false, false},
      {"no TOML", "units = ", CaseKind::CrossSection, false, false},
  };
  for (const auto& c : cases) {
    const CaseContents contents = ContentsOfText(c.text);
    EXPECT_EQ(contents.kind, c.kind) << c.name;
    EXPECT_EQ(contents.givenSurfaces, c.surfaces) << c.name;
    EXPECT_EQ(contents.search, c.search) << c.name;
  }
}

// The same fault in the tables of every reader is refused in the same words.
TEST(CaseReaders, RefuseOneFaultInOneWording) {
  const auto refusal = [](auto read) {
    try {
      read();
    } catch (const CaseError& error) {
      return std::string(error.what());
    }
    return std::string("(accepted)");
  };
  const auto check = [](const std::string& text) {
    return [text] { ReadSectionCaseText(text, "c.toml"); };
  };
  const auto search = [](const std::string& text) {
    return [text] { ReadSectionSearchText(text, "c.toml"); };
  };
  const auto slope = [](const std::string& text) {
    return [text] { ReadCaseText(text, "c.toml"); };
  };
  const std::string verification = "[verification]\nstandard = \"none\"\nmargin = ";
  const struct {
    const char* name;
    std::string message;
    std::string got;
  } cases[] = {
      {"text for a number, top table", "gamma_w: serve un numero",
       refusal(check("gamma_w = \"9.81\"\n" + kSection + kCircle))},
      {"text for a number, [search]", "lowest: serve un numero",
       refusal(search(kSection + "[search]\nlowest = \"5\"\n"))},
      {"text for a number, [verification]", "margin: serve un numero",
       refusal(check(kSection + kCircle + verification + "\"1\"\n"))},
      {"text for a number, the slope", "L: serve un numero",
       refusal(slope("C = 0.07\nL = \"dieci\"\n" + kSlope.substr(kSlope.find("H ="))))},
      {"infinity, top table", "gamma_w: serve un numero finito",
       refusal(check("gamma_w = inf\n" + kSection + kCircle))},
      {"infinity, [search]", "lowest: serve un numero finito",
       refusal(search(kSection + "[search]\nlowest = inf\n"))},
      {"infinity, [verification]", "margin: serve un numero finito",
       refusal(check(kSection + kCircle + verification + "inf\n"))},
      {"infinity, the slope's [search]", "q: serve un numero finito",
       refusal(slope(kSlope + "[search]\nq = inf\n"))},
      {"whole number, [analysis]", "slices: serve un numero intero da 1 a 10000",
       refusal(check(kSection + kCircle + "[analysis]\nslices = 2.5\n"))},
      {"whole number, [search]", "vertices: serve un numero intero da 3 a 30",
       refusal(search(kSection + "[search]\nvertices = 2\n"))},
      {"angle out of its range, [search]", "upper_angle: serve un numero da 0.0 a 90.0",
       refusal(search(kSection + "[search]\nupper_angle = 95\n"))},
      {"end zone out of its range, [search]", "end_zone: serve un numero da 0.0 a 0.5",
       refusal(search(kSection + "[search]\nend_zone = 0.6\n"))},
      {"negative filter, [search]", "min_depth: serve un numero non negativo",
       refusal(search(kSection + "[search]\nmin_depth = -1\n"))},
      {"text for a filter, [search]", "min_weight: serve un numero",
       refusal(search(kSection + "[search]\nmin_weight = \"tanto\"\n"))},
      {"missing key, [[soil]]", "manca la chiave gamma",
       refusal(check(kHead + "[[soil]]\nname = \"a\"\nc = 1\nphi = 20\n" + kLayer + kCircle))},
      {"missing key, the slope", "manca la chiave c",
       refusal(slope(kSlope.substr(0, kSlope.find("c ="))))},
      {"unknown key, [search]", "chiave sconosciuta in [search]: colour",
       refusal(search(kSection + "[search]\ncolour = 1\n"))},
      {"unknown key, the slope's [search]", "chiave sconosciuta in [search]: colour",
       refusal(slope(kSlope + "[search]\ncolour = 1\n"))},
      {"unknown key, [[soil]]", "chiave sconosciuta in [[soil]]: colour",
       refusal(check(kHead + "[[soil]]\nname = \"a\"\ngamma = 20\nc = 1\nphi = 20\ncolour = 1\n" +
                     kLayer + kCircle))},
      {"table for a text, [search]", "search: serve una tabella [search]",
       refusal(search("search = 3\n" + kSection))},
      {"table for a text, the slope", "search: serve una tabella [search]",
       refusal(slope("search = 3\n" + kSlope))},
  };
  for (const auto& c : cases)
    EXPECT_NE(c.got.find(c.message), std::string::npos) << c.name << ": " << c.got;
}

class CaseTablesCommandTest : public test::TempDirectoryTest {};

// Each command on each kind of case: what it answers, and the note of what it leaves.
TEST_F(CaseTablesCommandTest, EveryCommandSaysWhatItLeavesOfACase) {
  const struct {
    const char* name;
    std::string text, command;
    int code;
    std::string note;  // empty: no note
  } cases[] = {
      {"check with given surfaces", kSection + kCircle, "check", 0, ""},
      {"check with a [search]", kSection + kCircle + kSectionSearch, "check", 0,
       "[search] non usata: morv check analizza le superfici date"},
      {"check with a wrong [search]", kSection + kCircle + "[search]\ncolour = 1\n", "check", 65,
       "chiave sconosciuta in [search]: colour"},
      {"check of the slope with a [search]", kSlope + kTrial + kSlopeSearch, "check", 0,
       "[search] non usata"},
      {"check of the slope with a wrong [search]", kSlope + kTrial + "[search]\nn = 9\n", "check",
       65, "n: il numero delle strisce va da 1 a 6"},
      {"search with given surfaces", kSection + kCircle + kSectionSearch, "search", 0,
       "[[surface]] non usate: morv search cerca le superfici critiche"},
      {"search with a wrong given surface",
       kSection + "[[surface]]\ncentre = [30, 22.5]\n" + kSectionSearch, "search", 65,
       "manca la chiave radius"},
      {"search of the slope with trial circles", kSlope + kTrial + kSlopeSearch, "search", 0,
       "[[circle]] non usate"},
      {"search of the slope with an [analysis]",
       kSlope + "[analysis]\nslices = 30\n" + kSlopeSearch, "search", 0, "[analysis] non usata"},
      {"search of the slope with a wrong trial circle",
       kSlope + "[[circle]]\nb1 = 1\nb2 = 1\n" + kSlopeSearch, "search", 65, "manca la chiave R"},
      {"search of the slope alone", kSlope + kSlopeSearch, "search", 0, ""},
  };
  for (const auto& c : cases) {
    test::WriteBytes(directory_ / "caso.toml", c.text);
    const test::ProgramOutcome run = test::RunProgram(directory_, c.command + " caso.toml");
    EXPECT_EQ(run.code, c.code) << c.name << ": " << run.errors;
    if (c.note.empty())
      EXPECT_EQ(run.errors.find("nota:"), std::string::npos) << c.name << ": " << run.errors;
    else
      EXPECT_NE(run.errors.find(c.note), std::string::npos) << c.name << ": " << run.errors;
  }
}

}  // namespace
}  // namespace morv
