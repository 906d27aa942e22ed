// morv report, run as a user runs it: the PDF's text against what morv check says of the same
// case, its pages, its bytes made twice, and the refusals; and the [project] table kept by
// check and search.

#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/program_run.h"
#include "support/stated_refusals.h"
#include "support/temp_directory.h"

namespace morv::test {
namespace {

// Fredlund and Krahn's case 1 with its given circle, verified to the NTC 2018.
constexpr const char* kFredlundKrahn = R"case(description = "Fredlund e Krahn, caso 1"
units = "kN"
ground = [[0, 15], [15, 15], [35, 5], [42.5, 5]]

[[soil]]
name = "limo argilloso"
gamma = 20
c = 25
phi = 20

[[layer]]
soil = "limo argilloso"

[[surface]]
centre = [30, 22.5]
radius = 20

[verification]
standard = "NTC2018"
work = "rilevato"

[project]
title = "Rilevato della variante, sezione 1"
designer = "Ing. Anna Rossi"
)case";

std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
    pclose(pipe);
  }
  return output;
}

bool HasPdfTools() {
  return std::system("command -v pdftotext > /dev/null && command -v pdfinfo > /dev/null") == 0;
}

class CalculationReportTest : public TempDirectoryTest {
 protected:
  // The report of `text` written as `pdf`, with the day of the epoch given.
  ProgramOutcome Report(const std::string& text, const std::string& pdf) {
    WriteBytes(directory_ / "caso.toml", text);
    return RunProgram(directory_, "report caso.toml -o " + pdf + " --threads 2", {},
                      "export SOURCE_DATE_EPOCH=1700000000");
  }
  std::string Text(const std::string& pdf) {
    return Shell("pdftotext -layout '" + (directory_ / pdf).string() + "' -");
  }
};

#ifdef MORV_TEST_DRAWINGS

TEST_F(CalculationReportTest, HoldsTheProjectEachSoilEveryMethodsKAndTheVerdict) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  const ProgramOutcome report = Report(kFredlundKrahn, "relazione.pdf");
  ASSERT_EQ(report.code, 0) << report.errors;
  const std::string text = Text("relazione.pdf");
  for (const char* words : {"Rilevato della variante, sezione 1", "Ing. Anna Rossi",
                            "Fredlund e Krahn, caso 1", "limo argilloso", "pag. 1 di",
                            "NTC 2018", "Tab. 6.2.II", "gamma_R", "14/11/2023",
                            "cerchio di centro (30.00; 22.50) m e raggio 20.00 m"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  EXPECT_TRUE(text.find("VERIFICATA") != std::string::npos) << text;

  // Every method's k as morv check gives it on the same case.
  const ProgramOutcome check = RunProgram(directory_, "check caso.toml --json");
  ASSERT_EQ(check.code, 0) << check.errors;
  const nlohmann::json json = nlohmann::json::parse(check.output);
  ASSERT_EQ(json["surfaces"][0]["methods"].size(), 4u);
  for (const nlohmann::json& method : json["surfaces"][0]["methods"]) {
    char k[32];
    std::snprintf(k, sizeof k, "%.3f", method["k"].get<double>());
    EXPECT_NE(text.find(k), std::string::npos) << method["method"] << " k = " << k;
  }
  // The design k of the verification, with its verdict.
  const nlohmann::json& verification = json["surfaces"][0]["verification"];
  ASSERT_TRUE(verification.is_object()) << check.output;
  const std::string verdict = verification["verdict"];
  EXPECT_NE(text.find(verdict), std::string::npos) << verdict;

  // Every page is A4 and numbered "pag. N di M" with the same M.
  const std::string info = Shell("pdfinfo -f 1 -l 100 '" + (directory_ / "relazione.pdf").string() + "'");
  const std::size_t pagesAt = info.find("Pages:");
  ASSERT_NE(pagesAt, std::string::npos) << info;
  const int pages = std::stoi(info.substr(pagesAt + 6));
  EXPECT_GE(pages, 4);
  // pdfinfo gives each page's size on a line of its own when asked for a range of pages.
  int sized = 0, a4 = 0;
  for (std::size_t at = info.find("Page "); at != std::string::npos; at = info.find("Page ", at + 1)) {
    ++sized;
    const std::string line = info.substr(at, info.find('\n', at) - at);
    if (line.find(" size:") == std::string::npos) {
      --sized;
      continue;
    }
    if (line.find("595.28 x 841.89 pts (A4)") != std::string::npos) ++a4;
  }
  EXPECT_EQ(sized, pages) << info;
  EXPECT_EQ(a4, pages) << info;
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(text.find("pag. " + std::to_string(page) + " di " + std::to_string(pages)),
              std::string::npos)
        << page;
}

TEST_F(CalculationReportTest, MadeTwiceIsTheSameFile) {
  ASSERT_EQ(Report(kFredlundKrahn, "prima.pdf").code, 0);
  ASSERT_EQ(Report(kFredlundKrahn, "seconda.pdf").code, 0);
  const std::string first = ReadBytes(directory_ / "prima.pdf");
  EXPECT_GT(first.size(), 1000u);
  EXPECT_EQ(first, ReadBytes(directory_ / "seconda.pdf"));
}

TEST_F(CalculationReportTest, ASearchedCaseShowsTheMapAndTheLowestSurfaces) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  std::string text = kFredlundKrahn;
  const std::size_t surface = text.find("[[surface]]");
  text.replace(surface, text.find("[verification]") - surface,
               "[analysis]\nslices = 20\n\n[search]\nsurfaces = [\"circle\"]\ngrid = [9, 9, 9]\n\n");
  // With the seismic case, whose design critical circles lie elsewhere than the static one.
  text.insert(text.find("[project]"), "[verification.seismic]\nag = 0.15\nS = 1.2\n\n");
  const ProgramOutcome report = Report(text, "ricerca.pdf");
  ASSERT_EQ(report.code, 0) << report.errors;
  const std::string pdf = Text("ricerca.pdf");
  for (const char* words : {"Ricerca della superficie critica", "griglia di 9 x 9 centri",
                            "Cerchio critico", "distinti di k piu' basso", "x del centro (m)",
                            "Strisce della superficie critica"})
    EXPECT_NE(pdf.find(words), std::string::npos) << words;

  // The verification is that of morv search on the same case: in each combination the design
  // k of the design critical circle, sought afresh on the design model, and where it lies.
  const ProgramOutcome search = RunProgram(directory_, "search caso.toml --json --threads 2");
  ASSERT_EQ(search.code, 0) << search.errors;
  const nlohmann::json verification =
      nlohmann::json::parse(search.output)["critical"]["circle"]["verification"];
  ASSERT_TRUE(verification.is_object()) << search.output;
  ASSERT_EQ(verification["seismic_cases"].size(), 2u) << search.output;
  const std::size_t table = pdf.find("k_d / gamma_R");
  ASSERT_NE(table, std::string::npos) << pdf;
  const std::size_t surfaces = pdf.find("superficie critica di progetto\n", table);
  ASSERT_NE(surfaces, std::string::npos) << pdf;
  // The combination's row in a table that starts at `from`.
  const auto Row = [&](const std::string& name, std::size_t from) {
    const std::size_t at = pdf.find(name, from);
    return at == std::string::npos ? std::string() : pdf.substr(at, pdf.find('\n', at) - at);
  };
  const struct {
    std::string name;  // as the report's tables write the combination
    nlohmann::json json;
  } combinations[] = {
      {"statica, A2+M2+R2", verification},
      {"sismica, kv verso il basso", verification["seismic_cases"][0]},
      {"sismica, kv verso l'alto", verification["seismic_cases"][1]},
  };
  for (const auto& c : combinations) {
    const std::string row = Row(c.name, table);
    char expected[200];
    for (const char* key : {"k_design", "ratio"}) {
      std::snprintf(expected, sizeof expected, " %.3f ", c.json[key].get<double>());
      EXPECT_NE(row.find(expected), std::string::npos) << c.name << ", " << key << ": " << row;
    }
    EXPECT_NE(row.find(" " + c.json["verdict"].get<std::string>()), std::string::npos) << row;
    const nlohmann::json& designSurface = c.json["design_surface"];
    std::snprintf(expected, sizeof expected, "cerchio di centro (%.2f; %.2f) m e raggio %.2f m",
                  designSurface["centre"][0].get<double>(), designSurface["centre"][1].get<double>(),
                  designSurface["radius"].get<double>());
    const std::string surfaceRow = Row(c.name, surfaces);
    EXPECT_NE(surfaceRow.find(expected), std::string::npos) << expected << ": " << surfaceRow;
  }
}

// A searched section whose circles are all refused is reported from its polylines, and says
// why the circles were refused with the counts that morv search gives.
TEST_F(CalculationReportTest, ASearchWhoseCirclesAreAllRefusedIsReportedFromItsPolylines) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  // Ranges a tenth of a metre wide, which no circle of the coarse grid meets at both ends
  // but every polyline does, since its ends are drawn inside them.
  const std::string text =
      "units = \"kN\"\nground = [[20, 25], [30, 25], [50, 35], [70, 35]]\n"
      "[[soil]]\nname = \"terreno\"\ngamma = 20\nc = 3\nphi = 19.6\n"
      "[[layer]]\nsoil = \"terreno\"\n[analysis]\nslices = 20\n"
      "[search]\nvertices = 4\ngrid = [7, 7, 7]\nentry = [60, 60.1]\nexit = [24, 24.1]\n";
  const ProgramOutcome report = Report(text, "ricerca.pdf");
  ASSERT_EQ(report.code, 0) << report.errors;
  const ProgramOutcome search = RunProgram(directory_, "search caso.toml --json --threads 2");
  ASSERT_EQ(search.code, 0) << search.errors;
  const nlohmann::json counts = nlohmann::json::parse(search.output)["counts"]["circle"];
  ASSERT_EQ(counts["admissible"], 0) << search.output;
  // The words of a paragraph with its line ends and blanks as single blanks.
  std::string pdf;
  for (char character : Text("ricerca.pdf")) {
    if (character == '\n') character = ' ';
    if (character != ' ' || pdf.empty() || pdf.back() != ' ') pdf += character;
  }
  // The reasons the report gives for the circles, read back as the search's message is, add
  // up to the circles the search tried.
  const std::size_t from = pdf.find("scartati: ");
  ASSERT_NE(from, std::string::npos) << pdf;
  const std::size_t to = pdf.find('.', from);
  const StatedTries stated = ReadTries(std::to_string(counts["evaluated"].get<long>()) +
                                       " provati: " + pdf.substr(from + 10, to - from - 10));
  ASSERT_TRUE(stated.read) << pdf.substr(from, to - from);
  EXPECT_EQ(stated.RefusedTotal(), counts["evaluated"].get<std::uint64_t>())
      << pdf.substr(from, to - from);
  EXPECT_NE(pdf.find("scartate: "), std::string::npos) << pdf;
}

// The dialogue's slope without trial circles is searched as morv search searches it: the
// report gives the same critical circle and k, says it is the 1988 method, and sets the
// dialogue's own 1.3 beside the standard's gamma_R.
TEST_F(CalculationReportTest, ADialogueSlopeSearchIsReportedAsTheSearchFindsIt) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  const std::string slope =
      "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\ndescription = \"Pendio di prova\"\n"
      "[search]\nb1 = [0, 8]\nb2 = [0, 8]\nR = [5, 30]\n";
  const std::string verification =
      "[verification]\nstandard = \"NTC2018\"\nwork = \"fronte di scavo\"\n"
      "[verification.seismic]\nag = 0.15\nS = 1.2\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  } cases[] = {
      {"characteristic", slope, {"k >= 1.3", "nessuna norma"}},
      {"verified", slope + verification,
       {"gamma_R", "k >= 1.3 del dialogo", "statica, A2+M2+R2", "sismica, solo kh",
        "cerchio critico di progetto"}},
  };
  for (const auto& c : cases) {
    const ProgramOutcome report = Report(c.text, "pendio.pdf");
    ASSERT_EQ(report.code, 0) << c.name << ": " << report.errors;
    // The columns of the tables with one blank between them, however wide pdftotext sets them.
    std::string pdf;
    for (const char character : Text("pendio.pdf"))
      if (character != ' ' || pdf.empty() || pdf.back() != ' ') pdf += character;
    const ProgramOutcome search = RunProgram(directory_, "search caso.toml --json --threads 2");
    ASSERT_EQ(search.code, 0) << c.name << ": " << search.errors;
    const nlohmann::json json = nlohmann::json::parse(search.output);
    std::vector<std::string> words = c.words;
    words.insert(words.end(), {"Fellenius del dialogo (1988)", "Metodo del 1988: Fellenius, 6 strisce",
                               "b1 (m)", "distinti di k piu' basso",
                               "Strisce del cerchio critico", "VERIFICATA"});
    // The critical circle and its k, written as the dialogue writes them, bit for bit.
    words.push_back(" " + json["b1_text"].get<std::string>() + " " + json["b2_text"].get<std::string>() +
                    " " + json["R_text"].get<std::string>() + " " + json["k_text"].get<std::string>() + " ");
    for (const std::string& w : words) EXPECT_NE(pdf.find(w), std::string::npos) << c.name << ": " << w;
    if (json.contains("verification"))
      for (const nlohmann::json& combination : {json["verification"], json["verification"]["seismic_cases"][0]}) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, " %.3f ", combination["ratio"].get<double>());
        EXPECT_NE(pdf.find(ratio), std::string::npos) << c.name << ": " << ratio;
      }
  }
}

// No page ends on a heading or on a line that leads into a table: each goes over with the
// start of what it introduces.
TEST_F(CalculationReportTest, NoPageEndsOnAHeadingOrALeadIn) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  const std::string dialogueSlope =
      "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n[search]\nb1 = [0, 8]\nb2 = [0, 8]\n"
      "R = [5, 30]\n[verification]\nstandard = \"NTC2018\"\nwork = \"fronte di scavo\"\n";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Fredlund and Krahn", kFredlundKrahn},
      {"the README's example", ReadBytes(std::filesystem::path(MORV_SOURCE_DIR) / "docs" / "report-example.toml")},
      {"a dialogue slope searched", dialogueSlope},
  };
  const char* const headings[] = {"Profilo del terreno", "Terreni (valori caratteristici)", "Strati", "Acqua",
                                  "Carichi", "Azione sismica", "Superfici", "Ricerca", "Norma e coefficienti",
                                  "Cerchio critico", "Verifica", "Avvisi"};
  for (const auto& c : cases) {
    const ProgramOutcome report = Report(c.text, "pagine.pdf");
    ASSERT_EQ(report.code, 0) << c.name << ": " << report.errors;
    const std::string path = (directory_ / "pagine.pdf").string();
    const std::string info = Shell("pdfinfo '" + path + "'");
    const int pages = std::stoi(info.substr(info.find("Pages:") + 6));
    for (int page = 2; page <= pages; ++page) {
      const std::string text = Shell("pdftotext -layout -f " + std::to_string(page) + " -l " +
                                     std::to_string(page) + " '" + path + "' -");
      // The last line of the page's body, the one above the footer, without its margins.
      std::vector<std::string> lines;
      for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        const std::size_t first = line.find_first_not_of(" \f");
        if (first != std::string::npos) lines.push_back(line.substr(first, line.find_last_not_of(' ') + 1 - first));
        at = end + 1;
      }
      ASSERT_GE(lines.size(), 2u) << c.name << ", page " << page;
      const std::string last = lines[lines.size() - 2];
      EXPECT_NE(last.back(), ':') << c.name << ", page " << page << ": " << last;
      for (const char* heading : headings)
        EXPECT_FALSE(last.starts_with(heading) && last.find("  ") == std::string::npos)
            << c.name << ", page " << page << ": " << last;
      EXPECT_FALSE(last.ends_with("di k piu' basso")) << c.name << ", page " << page << ": " << last;
    }
  }
}

// No word of the report leaves the text's margins: a table too wide for the page, such as
// the methods' table with its warnings, wraps its widest text column instead of running off
// the sheet.
TEST_F(CalculationReportTest, EveryWordStaysWithinTheMargins) {
  if (!HasPdfTools()) GTEST_SKIP() << "no pdftotext or pdfinfo";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Fredlund and Krahn", kFredlundKrahn},
      {"the README's example",
       ReadBytes(std::filesystem::path(MORV_SOURCE_DIR) / "docs" / "report-example.toml")},
  };
  constexpr double kMargin = 51, kSlack = 1;
  for (const auto& c : cases) {
    const ProgramOutcome report = Report(c.text, "margini.pdf");
    ASSERT_EQ(report.code, 0) << c.name << ": " << report.errors;
    const std::string boxes =
        Shell("pdftotext -bbox '" + (directory_ / "margini.pdf").string() + "' -");
    const std::regex page(R"re(<page width="([0-9.]+)")re");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(boxes, found, page)) << c.name;
    const double width = std::stod(found[1]);
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)"[^>]*>([^<]*)<)re");
    int words = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
         it != std::sregex_iterator(); ++it, ++words) {
      const double left = std::stod((*it)[1]), right = std::stod((*it)[2]);
      EXPECT_GE(left, kMargin - kSlack) << c.name << ": " << (*it)[3];
      EXPECT_LE(right, width - kMargin + kSlack) << c.name << ": " << (*it)[3];
    }
    EXPECT_GT(words, 500) << c.name;
  }
}

#endif  // MORV_TEST_DRAWINGS

// A wrong case or command line writes nothing, with the code of the table of the README.
TEST_F(CalculationReportTest, RefusesAWrongCaseAndWritesNoFile) {
  const struct {
    const char* name;
    std::string text;
    const char* arguments;
    int code;
    const char* message;
  } cases[] = {
      {"unknown project key", std::string(kFredlundKrahn) + "engineer = \"x\"\n",
       "report caso.toml -o out.pdf", 65, "caso.toml:25:1: chiave sconosciuta in [project]"},
      {"project not a table", "project = 3\n" + std::string(kFredlundKrahn),
       "report caso.toml -o out.pdf", 65, "project"},
      {"no ground", "units = \"kN\"\n", "report caso.toml -o out.pdf", 65, "caso.toml:"},
      {"missing file", kFredlundKrahn, "report assente.toml -o out.pdf", 65, "assente.toml"},
      {"no output", kFredlundKrahn, "report caso.toml", 64, "-o FILE.pdf"},
      {"dialogue slope without an admissible circle",
       "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n[search]\nR = [0, 1]\n",
       "report caso.toml -o out.pdf", 65, "nessun cerchio ammissibile"},
      {"dialogue slope with a wrong key", "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\nz = 1\n",
       "report caso.toml -o out.pdf", 65, "caso.toml"},
  };
  for (const auto& c : cases) {
    WriteBytes(directory_ / "caso.toml", c.text);
    const ProgramOutcome outcome = RunProgram(directory_, c.arguments);
    EXPECT_EQ(outcome.code, c.code) << c.name << ": " << outcome.errors;
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.name << ": " << outcome.errors;
    EXPECT_FALSE(std::filesystem::exists(directory_ / "out.pdf")) << c.name;
  }
}

// check and search take the [project] table and keep what it gives in their JSON.
TEST_F(CalculationReportTest, CheckAndSearchKeepTheProjectInTheirJson) {
  const std::string dialogueSlope =
      "C = 0.07\nL = 10\nH = 5\nYt = 18000\nf = 30\nc = 10000\n"
      "[search]\nb1 = [0, 4]\nb2 = [0, 4]\nR = [5, 20]\n"
      "[project]\ntitle = \"Pendio di prova\"\ndate = 2024-05-03\n";
  const struct {
    const char* name;
    std::string text;
    const char* command;
    const char* title;
    const char* date;  // empty: the date key is absent, as in the case
  } cases[] = {
      {"check", kFredlundKrahn, "check caso.toml --json", "Rilevato della variante, sezione 1", ""},
      {"search on the dialogue's slope", dialogueSlope, "search caso.toml --json --threads 2",
       "Pendio di prova", "03/05/2024"},
  };
  for (const auto& c : cases) {
    WriteBytes(directory_ / "caso.toml", c.text);
    const ProgramOutcome outcome = RunProgram(directory_, c.command);
    ASSERT_EQ(outcome.code, 0) << c.name << ": " << outcome.errors;
    const nlohmann::json json = nlohmann::json::parse(outcome.output);
    ASSERT_TRUE(json.contains("project")) << c.name << ": " << outcome.output;
    EXPECT_EQ(json["project"]["title"], c.title) << c.name;
    if (*c.date == '\0') EXPECT_FALSE(json["project"].contains("date")) << c.name;
    else EXPECT_EQ(json["project"]["date"], c.date) << c.name;
  }
}

}  // namespace
}  // namespace morv::test
