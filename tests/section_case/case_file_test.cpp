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
  for (const std::string points : {"[[10, 15], [20, 8], [35, 5]]", "[[15, 15], [25, 6], [40, 5]]"}) {
    const SectionCase found =
        ReadSectionCaseText(kHead + kSoil + kLayer + "[[surface]]\npoints = " + points + "\n", "c.toml");
    EXPECT_EQ(found.surfaces.size(), 1u) << points;
  }
}

// A water line above the ground is water standing on the slope, taken as such.
TEST(SectionCaseFile, ReadsWaterStandingOnTheSlope) {
  const SectionCase found =
      ReadSectionCaseText(kHead + "water = [[0, 8], [42.5, 8]]\n" + kSoil + kLayer + kCircle, "c.toml");
  EXPECT_TRUE(found.model.ponded);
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
      {"not increasing", "units = \"kN\"\nground = [[0, 15], [15, 15], [10, 5]]\n" + kSoil + kLayer + kCircle,
       "c.toml:2:30: ground: le ascisse devono crescere"},
      {"not two meetings", kHead + kSoil + kLayer + "[[surface]]\ncentre = [30, 60]\nradius = 5\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"empty mass", kHead + kSoil + kLayer + "[[surface]]\npoints = [[0, 30], [42, 30]]\n",
       "c.toml:10:1: superficie: la massa che scivola e' vuota"},
      {"below base", kHead + "base = 4\n" + kSoil + kLayer + kCircle,
       "c.toml:11:1: superficie: la superficie scende sotto la base"},
      {"phi too large", kHead + "[[soil]]\nname = \"a\"\ngamma = 20\nc = 25\nphi = 70\n" + kLayer + kCircle,
       "c.toml:7:7: phi: l'angolo d'attrito va da 0 a 60 gradi"},
      {"gamma in N with kN", kHead + "[[soil]]\nname = \"a\"\ngamma = 20000\nc = 25\nphi = 20\n" + kLayer + kCircle,
       "c.toml:5:9: gamma: 20000 kN/m3 e' un peso dell'unita' di volume in N/m3"},
      {"gamma in kN with N", "units = \"N\"\nground = [[0, 15], [42.5, 5]]\n[[soil]]\nname = \"a\"\ngamma = 0.02\nc = 25\nphi = 20\n" + kLayer + kCircle,
       "c.toml:5:9: gamma: un peso dell'unita' di volume sotto 1 N/m3 e' un valore in kN/m3"},
      {"polyline ending below the ground", kHead + kSoil + kLayer + "[[surface]]\npoints = [[10, 15], [20, 8], [30, 4]]\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"polyline touching the ground and going under again",
       kHead + kSoil + kLayer + "[[surface]]\npoints = [[10, 16], [14, 12], [25, 10], [30, 4], [40, 6]]\n",
       "c.toml:10:1: superficie: la superficie non incontra il terreno esattamente due volte"},
      {"dialogue circle out in the air",
       "C = 0\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 1000\n[[circle]]\nb1 = 2\nb2 = 2\nR = 12\n"
       "[[circle]]\nb1 = 2\nb2 = 5\nR = 1000\n",
       "c.toml:11:1: cerchio: il cerchio esce in aria nella striscia"},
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
