// Each refusal of a case file, with its place and its reason.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "case/section_case.h"
#include "section/section.h"
#include "section_case/case_texts.h"

namespace morv {
namespace {

TEST(SectionCaseFile, ReadsAWholeCase) {
  const SectionCase found = ReadSectionCaseText(kHead + kSoil + kLayer + kCircle, "c.toml");
  EXPECT_EQ(found.surfaces.size(), 1u);
  EXPECT_EQ(found.methods.size(), 4u);
  EXPECT_EQ(found.slices, 50);
}

// A polyline may begin or end exactly on the ground: that vertex is its meeting with it there.
TEST(SectionCaseFile, AcceptsAPolylineEndingExactlyOnTheGround) {
  for (const std::string points :
       {"[[10, 15], [20, 8], [35, 5]]", "[[15, 15], [25, 6], [40, 5]]"}) {
    const SectionCase found = ReadSectionCaseText(
        kHead + kSoil + kLayer + "[[surface]]\npoints = " + points + "\n", "c.toml");
    EXPECT_EQ(found.surfaces.size(), 1u) << points;
  }
}

// A water line above the ground is water standing on the slope, taken as such.
TEST(SectionCaseFile, ReadsWaterStandingOnTheSlope) {
  const SectionCase found = ReadSectionCaseText(
      kHead + "water = [[0, 8], [42.5, 8]]\n" + kSoil + kLayer + kCircle, "c.toml");
  EXPECT_TRUE(found.model.ponded);
}

// The keys of the crack, the line loads, the strip's horizontal pressure, the strength growing
// with depth and the interslice function, each where the engine takes it.
TEST(SectionCaseFile, ReadsCracksLineLoadsGrowingStrengthAndTheInterSliceFunction) {
  const std::string text =
      kHead +
      "[tension_crack]\ndepth = 2.5\nx = [0, 15]\nwater = 0.5\n"
      "[analysis]\nmethods = [\"janbu\", \"janbu-corrected\", \"morgenstern-price\"]\n"
      "fx = \"trapezoid\"\nfx_ends = [0.1, 0.2]\nfx_plateau = [0.3, 0.6]\n"
      "[[soil]]\nname = \"a\"\ngamma = 20\nc = 5\nc_gradient = 0.5\nc_datum = 15\nphi = 20\n"
      "[[soil]]\nname = \"b\"\ngamma = 19\ncu_table = [[0, 60], [10, 30]]\n" +
      kLayer +
      "[[layer]]\nsoil = \"b\"\ntop = [[0, 8], [42.5, 4]]\n"
      "[[load]]\nx = [2, 10]\nq = [20, 20]\nqh = 4\nkind = \"Q\"\n"
      "[[line_load]]\nx = 20\nforce = [-15, 40]\nkind = \"G2\"\nfavourable = true\n" +
      kCircle;
  const SectionCase found = ReadSectionCaseText(text, "c.toml");
  const section::Model& m = found.model;
  ASSERT_TRUE(m.crack);
  EXPECT_EQ(m.crackDepth, 2.5);
  EXPECT_EQ(m.crackX2, 15);
  EXPECT_EQ(m.crack->water, 0.5);
  EXPECT_EQ(found.methods,
            (std::vector<section::Method>{section::Method::Janbu, section::Method::JanbuCorrected,
                                          section::Method::MorgensternPrice}));
  EXPECT_EQ(m.fx.shape, section::FxShape::Trapezoid);
  EXPECT_EQ(m.fx.ends[1], 0.2);
  EXPECT_EQ(m.fx.plateau[0], 0.3);
  EXPECT_EQ(m.soils[0].cGradient, 0.5);
  EXPECT_EQ(m.soils[0].cDatum, 15);
  EXPECT_EQ(m.soils[1].strength, section::Strength::Undrained);
  ASSERT_EQ(m.soils[1].cTable.size(), 2u);
  EXPECT_EQ(m.soils[1].cTable[1].c, 30);
  EXPECT_EQ(m.loads[0].qh, 4);
  ASSERT_EQ(m.lineLoads.size(), 1u);
  EXPECT_EQ(m.lineLoads[0].H, -15);
  EXPECT_EQ(m.lineLoads[0].V, 40);
  EXPECT_EQ(m.lineLoads[0].kind, section::LoadKind::G2);
  EXPECT_TRUE(m.lineLoads[0].favourable);
  // Without x or depth: the crest and z0 of its soil; the clipped sine's ends 0.5 by default.
  const SectionCase bare = ReadSectionCaseText(
      kHead + "[tension_crack]\n[analysis]\nfx = \"clipped-sine\"\n" + kSoil + kLayer + kCircle,
      "c.toml");
  EXPECT_TRUE(bare.model.crackDepthDefault);
  EXPECT_EQ(bare.model.crackX1, 0);
  EXPECT_EQ(bare.model.crackX2, 15);
  EXPECT_EQ(bare.model.fx.ends[0], 0.5);
}

// The dialogue's slope is analysed with its C as kh, as the output says: a horizontal force
// of C W on each slice, which lowers every method's k.
TEST(SectionCaseFile, CarriesTheDialoguesCAsKh) {
  const auto bishop = [](const std::string& C) {
    const SectionCase found = ReadSectionCaseText(
        "C = " + C +
            "\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n[[circle]]\nb1 = 2\n"
            "b2 = 2\nR = 12\n",
        "c.toml");
    EXPECT_DOUBLE_EQ(found.model.seismic.kh, std::stof(C)) << C;
    EXPECT_EQ(found.model.seismic.kv, 0) << C;
    section::SlicedSurface sliced;
    EXPECT_EQ(section::SliceSurface(found.model, found.surfaces.front(), 6, sliced),
              section::SlicingStatus::Sliced);
    return section::Solve(section::Method::Bishop, sliced).k.value_or(NAN);
  };
  const double still = bishop("0"), shaken = bishop("0.1");
  EXPECT_LT(shaken, 0.95 * still) << still << " " << shaken;
}

TEST(SectionCaseFile, RefusesWithPlaceAndReason) {
  const struct {
    std::string name, text, message;
  } cases[] = {
      {"unknown key", "colour = 1\n" + kHead + kSoil + kLayer + kCircle,
       "c.toml:1:1: chiave sconosciuta: colour"},
      {"no units", "ground = [[0, 15], [42.5, 5]]\n" + kSoil + kLayer + kCircle,
       "c.toml:1:1: manca units"},
      {"layer of no soil", kHead + kSoil + "[[layer]]\nsoil = \"b\"\n" + kCircle,
       "c.toml:9:8: soil: nessun [[soil]] si chiama \"b\""},
      {"not increasing",
       "units = \"kN\"\nground = [[0, 15], [15, 15], [10, 5]]\n" + kSoil + kLayer + kCircle,
       "c.toml:2:30: ground: le ascisse devono crescere"},
      {"not two meetings", kHead + kSoil + kLayer + "[[surface]]\ncentre = [30, 60]\nradius = 5\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"empty mass", kHead + kSoil + kLayer + "[[surface]]\npoints = [[0, 30], [42, 30]]\n",
       "c.toml:10:1: superficie: la massa che scivola e' vuota"},
      {"below base", kHead + "base = 4\n" + kSoil + kLayer + kCircle,
       "c.toml:11:1: superficie: la superficie scende sotto la base"},
      {"phi too large",
       kHead + "[[soil]]\nname = \"a\"\ngamma = 20\nc = 25\nphi = 70\n" + kLayer + kCircle,
       "c.toml:7:7: phi: l'angolo d'attrito va da 0 a 60 gradi"},
      {"gamma in N with kN",
       kHead + "[[soil]]\nname = \"a\"\ngamma = 20000\nc = 25\nphi = 20\n" + kLayer + kCircle,
       "c.toml:5:9: gamma: 20000 kN/m3 e' un peso dell'unita' di volume in N/m3"},
      {"gamma in kN with N",
       "units = \"N\"\nground = [[0, 15], [42.5, 5]]\n[[soil]]\nname = \"a\"\ngamma = 0.02\nc = "
       "25\nphi = 20\n" +
           kLayer + kCircle,
       "c.toml:5:9: gamma: un peso dell'unita' di volume sotto 1 N/m3 e' un valore in kN/m3"},
      {"polyline ending below the ground",
       kHead + kSoil + kLayer + "[[surface]]\npoints = [[10, 15], [20, 8], [30, 4]]\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"polyline touching the ground and going under again",
       kHead + kSoil + kLayer +
           "[[surface]]\npoints = [[10, 16], [14, 12], [25, 10], [30, 4], [40, 6]]\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"dialogue circle out in the air",
       "C = 0\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 1000\n[[circle]]\nb1 = 2\nb2 = 2\nR = 12\n"
       "[[circle]]\nb1 = 2\nb2 = 5\nR = 1000\n",
       "c.toml:11:1: cerchio: il cerchio esce in aria nella striscia"},
      {"crack deeper than the ground",
       kHead + "[tension_crack]\ndepth = 11\n" + kSoil + kLayer + kCircle,
       "c.toml:3:1: fessura piu' profonda del terreno"},
      {"crack's water", kHead + "[tension_crack]\nwater = 2\n" + kSoil + kLayer + kCircle,
       "c.toml:4:9: water: la frazione"},
      {"cu table not increasing",
       kHead + "[[soil]]\nname = \"a\"\ngamma = 20\ncu_table = [[0, 60], [5, 30], [5, 20]]\n" +
           kLayer + kCircle,
       "c.toml:6:31: cu_table: le quote devono crescere strettamente"},
      {"cu and its table",
       kHead + "[[soil]]\nname = \"a\"\ngamma = 20\ncu = 5\ncu_table = [[0, 60]]\n" + kLayer +
           kCircle,
       "c.toml:6:6: cu: la tabella cu_table da' da sola la resistenza"},
      {"c_gradient with cu",
       kHead + "[[soil]]\nname = \"a\"\ngamma = 20\ncu = 5\nc_gradient = 1\n" + kLayer + kCircle,
       "c.toml:7:14: c_gradient: resistenza non drenata"},
      {"line load off the ground",
       kHead + kSoil + kLayer + "[[line_load]]\nx = 50\nforce = [0, 10]\n" + kCircle,
       "c.toml:10:1: carico lineare: deve stare sul terreno"},
      {"line load pulling up",
       kHead + kSoil + kLayer + "[[line_load]]\nx = 20\nforce = [0, -10]\n" + kCircle,
       "c.toml:12:9: force: V e' positiva verso il basso"},
      {"unknown fx", kHead + "[analysis]\nfx = \"cosine\"\n" + kSoil + kLayer + kCircle,
       "c.toml:4:6: fx: vale"},
      {"trapezoid's top reversed",
       kHead + "[analysis]\nfx = \"trapezoid\"\nfx_plateau = [0.8, 0.2]\n" + kSoil + kLayer +
           kCircle,
       "c.toml:5:14: fx_plateau: il tratto"},
      {"fx_ends of the half-sine",
       kHead + "[analysis]\nfx_ends = [0.1, 0.1]\n" + kSoil + kLayer + kCircle,
       "c.toml:4:11: fx_ends: vale solo"},
      {"not TOML", "units = \n", "c.toml:1:"},
  };
  for (const auto& c : cases) {
    try {
      ReadSectionCaseText(c.text, "c.toml");
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CaseError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message)
          << c.name << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace morv
