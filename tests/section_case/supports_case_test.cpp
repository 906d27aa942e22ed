// The [[support]] tables of a case: each kind's keys, its refusals with their place, and the
// design strengths a standard asks for.

#include <gtest/gtest.h>

#include <string>

#include "case/section_case.h"
#include "design/verification.h"
#include "section/section.h"
#include "section_case/case_texts.h"

namespace morv {
namespace {

using section::SupportApplication;
using section::SupportKind;

// The slope's face runs from (15, 15) to (35, 5): a head at x = 25 stands at z = 10.
const std::string kNail =
    "[[support]]\nkind = \"nail\"\nhead = [25, 10]\nangle = 10\nlength = 12\ntensile = 150\n"
    "pullout = 30\nspacing = 1.5\n";
const std::string kAnchor =
    "[[support]]\nkind = \"anchor\"\nhead = [25, 10]\nangle = 20\nfree_length = 9\n"
    "bond_length = 6\nforce = 300\nspacing = 2\npermanent = false\n";
const std::string kNtc = "[verification]\nstandard = \"NTC2018\"\nwork = \"fronte di scavo\"\n";

TEST(SupportCase, ReadsEachKindWithItsDefaults) {
  const SectionCase found = ReadSectionCaseText(
      kHead + kSoil + kLayer + kNail + kAnchor +
          "[[support]]\nkind = \"pile\"\nhead = [20, 12.5]\nlength = 15\nshear = 60\n"
          "[[support]]\nkind = \"geosynthetic\"\npoints = [[2, 10], [24, 10]]\ntensile = 80\n"
          "interface_phi = 22\ndirection = \"base\"\n" +
          kCircle,
      "c.toml");
  const auto& supports = found.model.supports;
  ASSERT_EQ(supports.size(), 4u);
  EXPECT_EQ(supports[0].kind, SupportKind::Nail);
  EXPECT_EQ(supports[0].application, SupportApplication::Passive);
  EXPECT_EQ(supports[0].spacing, 1.5);
  EXPECT_EQ(supports[1].kind, SupportKind::Anchor);
  EXPECT_EQ(supports[1].application, SupportApplication::Active);
  EXPECT_FALSE(supports[1].permanent);
  EXPECT_EQ(supports[2].kind, SupportKind::Pile);
  EXPECT_EQ(supports[2].angle, 90);
  EXPECT_EQ(supports[3].direction, section::SupportDirection::Base);
}

TEST(SupportCase, RefusesWithPlaceAndReason) {
  const std::string start = kHead + kSoil + kLayer;  // [[support]] opens at line 10
  const struct {
    std::string name, text, message;
  } cases[] = {
      {"unknown kind", start + "[[support]]\nkind = \"strut\"\n",
       "c.toml:11:8: kind: vale \"anchor\", \"nail\", \"geosynthetic\" o \"pile\""},
      {"a nail's key on an anchor", start + kAnchor + "length = 5\n",
       "c.toml:19:1: chiave sconosciuta in [[support]] (anchor): length"},
      {"no spacing",
       start + "[[support]]\nkind = \"nail\"\nhead = [25, 10]\nangle = 10\n"
               "length = 12\ntensile = 150\npullout = 30\n",
       "c.toml:10:1: manca la chiave spacing"},
      {"head off the ground",
       start + "[[support]]\nkind = \"pile\"\nhead = [20, 14]\nlength = 15\nshear = 60\n",
       "c.toml:10:1: rinforzo: la testa deve stare sul terreno"},
      {"no design strength under a standard", start + kNail + kNtc,
       "c.toml:10:1: manca tensile_design"},
  };
  for (const auto& c : cases) {
    try {
      ReadSectionCaseText(c.text + kCircle, "c.toml");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CaseError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message)
          << c.name << ": " << error.what();
    }
  }
}

// An anchor's force over NTC 2018's gamma_R of Tab. 6.6.I (1.1 temporary, 1.2 permanent) and
// EN 1997-1's of Tab. A.12 (1.1 in R1, 1.0 in R3); a nail's bar and bond as the case's design
// values.
TEST(SupportCase, TheDesignCheckTakesEachSupportsDesignStrength) {
  const struct {
    std::string verification;
    bool permanent;
    double gammaR;
  } rows[] = {
      {kNtc, false, 1.1},
      {kNtc, true, 1.2},
      {"[verification]\nstandard = \"EC7-DA1-C2\"\n", true, 1.1},
      {"[verification]\nstandard = \"EC7-DA3\"\n", true, 1.0},
  };
  for (const auto& row : rows) {
    std::string anchor = kAnchor;
    if (row.permanent) anchor.replace(anchor.find("false"), 5, "true");
    const SectionCase found = ReadSectionCaseText(
        kHead + kSoil + kLayer + anchor + kNail + "tensile_design = 120\npullout_design = 20\n" +
            row.verification + kCircle,
        "c.toml");
    ASSERT_TRUE(found.verification);
    const auto& combination = found.verification->combinations.front();
    const section::Model design = design::DesignModel(found.model, combination);
    EXPECT_NEAR(design.supports[0].force, 300 / row.gammaR, 1e-12) << row.verification;
    EXPECT_EQ(design.supports[1].tensile, 120) << row.verification;
    EXPECT_EQ(design.supports[1].pullout, 20) << row.verification;
  }
}

}  // namespace
}  // namespace morv
