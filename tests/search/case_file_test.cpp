// The case file: numbers read as the dialogue reads them, the defaults, and every refusal
// with its place in the file.

#include "case/slope_case.h"

#include <gtest/gtest.h>

#include <string>

#include "text/entry_parsing.h"

namespace morv {
namespace {

constexpr const char* kSlope = "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n";

TEST(CaseFileTest, NumbersAreTheFloatsTheDialogueReadsFromTheirShortestText) {
  const SearchCase found = ReadCaseText(
      "C = 0.07\nL = 10\nH = 4.9\nYt = 1.8e4\nf = 30.0\nc = 10000\n"
      "[search]\nn = 5\nh = 2.35\nq = 1500\nb1 = [0, 3.33]\nb2 = [1, 2]\nR = [5, 50]\n",
      "caso.toml");
  struct Row {
    const TypedNumber& number;
    const char* text;
  };
  for (const Row& row : {Row{found.C, "0.07"}, Row{found.L, "10"}, Row{found.H, "4.9"},
                         Row{found.Yt, "18000"}, Row{found.fPrime, "30"}, Row{found.c, "10000"},
                         Row{found.n, "5"}, Row{found.h, "2.35"}, Row{found.q, "1500"}}) {
    EXPECT_EQ(row.number.text, row.text);
    EXPECT_EQ(row.number.value, ParseNumber(row.text).value) << row.text;
  }
  EXPECT_EQ(found.space.b1.first(), 0);
  EXPECT_EQ(found.space.b1.last(), 333);
  EXPECT_EQ(found.space.R.first(), 500);
  EXPECT_EQ(found.space.R.last(), 5000);
  EXPECT_EQ(found.description, "caso.toml");
  EXPECT_EQ(found.archive, "archivio.txt");
}

TEST(CaseFileTest, DefaultsFollowTheSlope) {
  const SearchCase found = ReadCaseText(kSlope, "dir/pendio.toml");
  EXPECT_EQ(found.n.text, "6");
  EXPECT_EQ(found.h.value, 1000);
  EXPECT_EQ(found.q.value, 0);
  EXPECT_EQ(found.description, "pendio.toml");
  // B = L + 2 H = 20 m: b1 and b2 from 0 to 20 m, R from 0 to 100 m.
  EXPECT_EQ(found.space.b1.last(), 2000);
  EXPECT_EQ(found.space.b2.last(), 2000);
  EXPECT_EQ(found.space.R.first(), 0);
  EXPECT_EQ(found.space.R.last(), 10000);
  const DefaultRanges rounded = DefaultRangesFor(7.2f, 1.5f);
  EXPECT_EQ(rounded.b1High, 11);
  EXPECT_EQ(rounded.RHigh, 55);
}

struct ErrorCase {
  const char* text;
  std::string message;
};

TEST(CaseFileTest, RefusalsNameTheLineAndColumn) {
  const std::string slope = kSlope;
  const ErrorCase cases[] = {
      {"C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\nX = 3\n",
       "caso.toml:7:1: chiave sconosciuta: X"},
      {"C = 0.07\nL = \"dieci\"\nH = 5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:2:5: L: serve un numero"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\n", "caso.toml:1:1: manca la chiave c"},
      {"C = 0.07\nL = 10\nH = 10.5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:3:5: H: dislivello max ammesso = 10 m"},
      {"C = 1e39\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:1:5: C: numero troppo grande (Overflow)"},
      {"search = 3\n", "caso.toml:7:10: search: serve una tabella [search]"},
      {"[search]\nwhat = 1\n", "caso.toml:8:1: chiave sconosciuta in [search]: what"},
      {"[search]\nb1 = [3, 2]\n",
       "caso.toml:8:6: b1: intervallo vuoto (nessun valore al centimetro fra gli estremi)"},
      {"[search]\nR = [0.001, 0.009]\n",
       "caso.toml:8:5: R: intervallo vuoto (nessun valore al centimetro fra gli estremi)"},
      {"[search]\nb2 = [1]\n",
       "caso.toml:8:6: b2: serve un intervallo di due numeri, come [0, 20]"},
      {"[search]\nb2 = [0, \"venti\"]\n", "caso.toml:8:10: b2: serve un numero"},
      {"[search]\nR = [0, 1e9]\n", "caso.toml:8:5: R: gli estremi vanno da -1000 a 1000 m"},
      {"[search]\nh = 0\n",
       "caso.toml:8:5: h: la profondita' della falda deve essere maggiore di 0"},
      {"[search]\nq = -1\n", "caso.toml:8:5: q: il carico esterno non puo' essere negativo"},
      {"[search]\nq = inf\n", "caso.toml:8:5: q: serve un numero finito"},
      {"[search]\nn = 7\n", "caso.toml:8:5: n: il numero delle strisce va da 1 a 6"},
      {"[search]\nn = 2.5\n", "caso.toml:8:5: n: il numero delle strisce va da 1 a 6"},
      {"[search]\nn = 0\n", "caso.toml:8:5: n: il numero delle strisce va da 1 a 6"},
      // What would let the search rank nonsense: a slope of no length or height, a weight
      // typed in kN/m3, a friction angle or a cohesion no soil has.
      {"C = 0.07\nL = -10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:2:5: L: la lunghezza del pendio deve essere maggiore di 0"},
      {"C = 0.07\nL = 0\nH = 5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:2:5: L: la lunghezza del pendio deve essere maggiore di 0"},
      {"C = 0.07\nL = 10\nH = 0\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:3:5: H: il dislivello del pendio deve essere maggiore di 0"},
      {"C = 0.07\nL = 10\nH = -5\nYt = 18000\nf = 30\nc = 10000\n",
       "caso.toml:3:5: H: il dislivello del pendio deve essere maggiore di 0"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 19\nf = 30\nc = 8\n",
       "caso.toml:4:6: Yt: 19 N/m3 e' troppo poco per un terreno: Yt va in N/m3 (19 kN/m3 = "
       "19000 N/m3)"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 18.35\nf = 30\nc = 8\n",
       "caso.toml:4:6: Yt: 18.35 N/m3 e' troppo poco per un terreno: Yt va in N/m3 (18.35 kN/m3 "
       "= 18350 N/m3)"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 999.5\nf = 30\nc = 8\n",
       "caso.toml:4:6: Yt: 999.5 N/m3 e' troppo poco per un terreno: Yt va in N/m3 (999.5 kN/m3 "
       "= 999500 N/m3)"},
      {"C = 0.07\nL = 10\nH = 5\nYt = -18000\nf = 30\nc = 8\n",
       "caso.toml:4:6: Yt: -18000 N/m3: il peso di volume del terreno va in N/m3 e deve essere "
       "maggiore di 0"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 90\nc = 10000\n",
       "caso.toml:5:5: f: l'angolo di attrito va da 0 a meno di 90 gradi"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = -1\nc = 10000\n",
       "caso.toml:5:5: f: l'angolo di attrito va da 0 a meno di 90 gradi"},
      {"C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = -1\n",
       "caso.toml:6:5: c: la coesione non puo' essere negativa"},
      // Names the dialogue refuses when it opens the archive for its first report.
      {"[search]\narchive = \"KYBD:\"\n",
       "caso.toml:8:11: archive: \"KYBD:\": Periferica non disponibile"},
      {"[search]\narchive = \"lpt1:rapporto\"\n",
       "caso.toml:8:11: archive: \"lpt1:rapporto\": Periferica non disponibile"},
      {"[search]\narchive = \"a\\u0000b\"\n", "caso.toml:8:11: archive: Nome del file errato"},
      {"description = \"Pendio \u0142\"\n",
       "caso.toml:7:15: description: contiene caratteri che il dialogo non sa scrivere"},
      {"[search]\narchive = 3\n", "caso.toml:8:11: archive: serve un testo fra virgolette"},
      {"[search]\narchive = \"\"\n", "caso.toml:8:11: archive: nome del file vuoto"},
      {"description = \"a, \\\"b\\\"\"\n",
       "caso.toml:7:15: description: un testo con virgole o spazi agli estremi non puo' "
       "contenere virgolette"},
      {"description = \"\"\"\nuno\ndue\"\"\"\n",
       "caso.toml:7:15: description: il testo deve stare su una riga"},
      {"[search\n",
       "caso.toml:7:8: il file non e' un TOML valido (Error while parsing table header: "
       "expected ']', saw '\\n')"},
  };
  for (const ErrorCase& row : cases) {
    const std::string text =
        std::string(row.text).starts_with("C = ") ? row.text : slope + row.text;
    try {
      ReadCaseText(text, "caso.toml");
      ADD_FAILURE() << "accepted: " << row.text;
    } catch (const CaseError& error) {
      EXPECT_EQ(std::string(error.what()), row.message) << row.text;
    }
  }
}

TEST(CaseFileTest, TheLimitsOfThePlausibilityChecksAreTaken) {
  const SearchCase found = ReadCaseText(
      "C = -0.1\nL = 0.01\nH = 10\nYt = 1000\nf = 0\nc = 0\ndescription = \"Citt\u00e0\"\n"
      "[search]\narchive = \"KYBD\"\n",
      "caso.toml");
  EXPECT_EQ(found.Yt.value, 1000);
  EXPECT_EQ(found.archive, "KYBD");
  EXPECT_EQ(found.description, "Citt\u00e0");
}

TEST(CaseFileTest, AMissingFileIsACaseFileError) {
  EXPECT_THROW(ReadCaseFile("/nonexistent/caso.toml"), CaseError);
}

}  // namespace
}  // namespace morv
