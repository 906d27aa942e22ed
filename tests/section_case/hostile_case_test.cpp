// Cases written carelessly or on purpose to break the reader: each is refused at its place with
// its reason, never read into a model that would give a k.

#include <gtest/gtest.h>

#include <string>

#include "case/case_text.h"
#include "case/section_case.h"
#include "section_case/case_texts.h"

namespace morv {
namespace {

const std::string kSlope = "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";
const std::string kTrial = "[[circle]]\nb1 = 1\nb2 = 1\nR = 9\n";

std::string Soil(const std::string& keys) { return "[[soil]]\nname = \"a\"\n" + keys; }

// The dialogue's slope with one of its keys given another value.
std::string Slope(const std::string& key, const std::string& value) {
  std::string text = kSlope;
  const std::size_t at = text.find(key + " = ");
  text.replace(at, text.find('\n', at) - at, key + " = " + value);
  return text + kTrial;
}

// A key of `parts` parts a.a.a..., between `open` and `close`.
std::string DottedKey(int parts, const std::string& open, const std::string& close) {
  std::string key = "a";
  for (int part = 1; part < parts; ++part) key += ".a";
  return open + key + close;
}

TEST(HostileCaseFile, IsRefusedAtItsPlace) {
  const struct {
    std::string name, text, message;
  } cases[] = {
      {"coordinate of 1e308",
       "units = \"kN\"\nground = [[0, 15], [1e308, 5]]\n" + kSoil + kLayer + kCircle,
       "c.toml:2:20: ground: coordinate oltre 1000 km"},
      {"radius of 1e300",
       kHead + kSoil + kLayer + "[[surface]]\ncentre = [30, 22.5]\nradius = 1e300\n",
       "c.toml:12:10: radius: oltre 1000 km"},
      {"cohesion of 1e300", kHead + Soil("gamma = 20\nc = 1e300\nphi = 20\n") + kLayer + kCircle,
       "c.toml:6:5: c: oltre 1e6 kPa"},
      {"load of 1e300",
       kHead + kSoil + kLayer + kCircle + "[[load]]\nx = [15, 30]\nq = [1e300, 0]\n",
       "c.toml:15:5: q: oltre 1e6 kPa"},
      {"gamma of 1e-300 kN/m3",
       kHead + Soil("gamma = 1e-300\nc = 25\nphi = 20\n") + kLayer + kCircle,
       "c.toml:5:9: gamma: un peso dell'unita' di volume sotto 0.001 kN/m3"},
      {"gamma_sat below gamma",
       kHead + Soil("gamma = 20\ngamma_sat = 5\nc = 25\nphi = 20\n") + kLayer + kCircle,
       "c.toml:6:13: gamma_sat: il peso saturo non puo' essere minore di gamma"},
      {"empty soil name",
       kHead + "[[soil]]\nname = \"\"\ngamma = 20\nc = 1\nphi = 20\n[[layer]]\nsoil = \"\"\n" +
           kCircle,
       "c.toml:4:8: name: il nome del terreno non puo' essere vuoto"},
      {"escape in a description",
       "description = \"a\\u001b[2Jb\"\n" + kHead + kSoil + kLayer + kCircle,
       "c.toml:1:15: description: il testo contiene un carattere di controllo"},
      {"line end in a soil name",
       kHead + "[[soil]]\nname = \"a\\nb\"\ngamma = 20\nc = 1\nphi = 20\n" + kLayer + kCircle,
       "c.toml:4:8: name: il testo contiene un carattere di controllo"},
      {"second-set control character",
       "description = \"a\\u0085b\"\n" + kHead + kSoil + kLayer + kCircle,
       "c.toml:1:15: description: il testo contiene un carattere di controllo"},
      {"description too long",
       "description = \"" + std::string(256, 'd') + "\"\n" + kHead + kSoil + kLayer + kCircle,
       "c.toml:1:15: description: al massimo 255 caratteri"},
      {"project title too long",
       kHead + kSoil + kLayer + kCircle + "[project]\ntitle = \"" + std::string(300, 't') + "\"\n",
       "c.toml:14:9: project.title: al massimo 255 caratteri"},
      {"unknown key of the seismic verification",
       kHead + kSoil + kLayer + kCircle +
           "[verification]\nstandard = \"NTC2018\"\nwork = "
           "\"rilevato\"\n[verification.seismic]\nag = 0.1\nS = 1\nfoo = 1\n",
       "c.toml:19:1: chiave sconosciuta in [verification.seismic]: foo"},
      {"gamma of 1e300 kN/m3", kHead + Soil("gamma = 1e300\nc = 25\nphi = 20\n") + kLayer + kCircle,
       "c.toml:5:9: gamma: 1e+300 kN/m3 e' un peso dell'unita' di volume in N/m3"},
      // A dotted key of tens of thousands of parts ran the parser out of stack.
      {"key of 50000 parts", DottedKey(50000, "", " = 1\n") + kHead,
       "c.toml:1:129: chiave di piu' di 64 parti separate da punti"},
      {"table header of 50000 parts", kHead + DottedKey(50000, "[", "]\n"),
       "c.toml:3:130: chiave di piu' di 64 parti separate da punti"},
      {"array of tables of 50000 parts", kHead + DottedKey(50000, "[[", "]]\n"),
       "c.toml:3:131: chiave di piu' di 64 parti separate da punti"},
      // The dialogue's slope: each of these stopped the program or gave a k of a slope the
      // dialogue itself refuses.
      {"slope with a negative c", Slope("c", "-1"),
       "c.toml:6:5: c: la coesione non puo' essere negativa"},
      {"slope of no height", Slope("H", "0"),
       "c.toml:3:5: H: il dislivello del pendio deve essere maggiore di 0"},
      {"slope rising", Slope("H", "-5"),
       "c.toml:3:5: H: il dislivello del pendio deve essere maggiore di 0"},
      {"slope of no length", Slope("L", "0"),
       "c.toml:2:5: L: la lunghezza del pendio deve essere maggiore di 0"},
      {"Yt in kN/m3", Slope("Yt", "18"),
       "c.toml:4:6: Yt: il peso di volume del terreno va in N/m3"},
      {"C of 5", Slope("C", "5"), "c.toml:1:5: C: il coefficiente sismico va da -1 a 1 esclusi"},
      {"slope too long for the dialogue's numbers", Slope("L", "1e30"),
       "c.toml:7:1: cerchio: il dialogo non sa tracciarne le strisce"},
      {"circle too large for the dialogue's numbers",
       kSlope + "[[circle]]\nb1 = 1e30\nb2 = 1\nR = 1e31\n",
       "c.toml:7:1: cerchio: il dialogo non sa tracciarne le strisce"},
      // Just beyond the limits the README states, each of which a case once passed.
      {"slope higher than the dialogue admits", Slope("H", "10.01"),
       "c.toml:3:5: H: dislivello max ammesso = 10 m"},
      {"a load above 1e6 kPa",
       kHead + kSoil + kLayer + "[[load]]\nx = [0, 10]\nq = [2e6, 2e6]\n" + kCircle,
       "c.toml:12:5: q: oltre 1e6 kPa"},
      {"20000 slices", kHead + "[analysis]\nslices = 20000\n" + kSoil + kLayer + kCircle,
       "c.toml:4:10: slices: serve un numero intero da 1 a 10000"},
      {"a description with U+007F",
       "description = \"a\\u007Fb\"\n" + kHead + kSoil + kLayer + kCircle,
       "c.toml:1:15: description: il testo contiene un carattere di controllo"},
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

// Only the parts of keys count, as many as 64; dots in strings, comments and numbers do not.
TEST(HostileCaseFile, DeepKeysAreCountedInKeysOnly) {
  const std::string many = DottedKey(100, "", "");
  const struct {
    std::string name, text;
    bool refused;
  } cases[] = {
      {"64 parts", DottedKey(64, "", " = 1\n"), false},
      {"65 parts with blanks around the dots", "x = 1\n" + DottedKey(64, "", "") + " . b = 1\n",
       true},
      {"65 parts, quoted", DottedKey(64, "", "") + ".\"b.c\" = 1\n", true},
      {"dots in a text", "a = \"" + many + "\"\n", false},
      {"dots in a literal text", "a = '" + many + "'\n", false},
      {"dots in a text of several lines", "a = \"\"\"\n" + many + "\n\"\"\"\n", false},
      {"dots in a comment", "# " + many + "\na = 1.5 # " + many + "\n", false},
      {"numbers and times", "a = [1.5, 2.5e3, 07:32:00.999, 1979-05-27T07:32:00.5Z]\n", false},
  };
  for (const auto& c : cases) {
    const std::string refusal = DeepKeyRefusal(c.text, "c.toml");
    EXPECT_EQ(!refusal.empty(), c.refused) << c.name << ": " << refusal;
  }
  EXPECT_EQ(DeepKeyRefusal("x = 1\n" + DottedKey(64, "", "") + " . b = 1\n", "c.toml"),
            "c.toml:2:131: chiave di piu' di 64 parti separate da punti");
}

// The bounds leave room for every real section: a long, deep one in N and a text of 255
// characters, accented letters counted once.
TEST(HostileCaseFile, KeepsWhatIsLargeButReal) {
  const std::string text =
      "description = \"" + std::string(250, 'a') + "\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\xc3\xa8\"\n" +
      "units = \"N\"\nground = [[-900000, 150], [150, 150], [350, 50], [900000, 50]]\n" +
      "[[soil]]\nname = \"a\"\ngamma = 20000\nc = 25000\nphi = 20\n" + kLayer +
      "[[surface]]\ncentre = [300, 225]\nradius = 200\n";
  EXPECT_EQ(ReadSectionCaseText(text, "c.toml").surfaces.size(), 1u);
  EXPECT_EQ(CaseTextRefusal("Sezione A \xe2\x80\x93 via Roma"), "");
  // The limits themselves are taken.
  const struct {
    const char* name;
    std::string text;
  } limits[] = {
      {"a slope of 10 m, the dialogue's highest", Slope("H", "10")},
      {"gamma_sat equal to gamma",
       kHead + Soil("gamma = 20\ngamma_sat = 20\nc = 25\nphi = 20\n") + kLayer + kCircle},
      {"a load of 1e6 kPa",
       kHead + kSoil + kLayer + "[[load]]\nx = [0, 10]\nq = [1e6, 1e6]\n" + kCircle},
      {"10000 slices", kHead + "[analysis]\nslices = 10000\n" + kSoil + kLayer + kCircle},
      {"phi' of 60", kHead + Soil("gamma = 20\nc = 25\nphi = 60\n") + kLayer + kCircle},
  };
  for (const auto& c : limits) {
    try {
      EXPECT_EQ(ReadSectionCaseText(c.text, "c.toml").surfaces.size(), 1u) << c.name;
    } catch (const CaseError& error) {
      ADD_FAILURE() << c.name << ": " << error.what();
    }
  }
}

}  // namespace
}  // namespace morv
