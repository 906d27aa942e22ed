#include "case/slope_case.h"

#include <toml++/toml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "archive/archive_name.h"
#include "case/case_reader.h"
#include "case/case_text.h"
#include "case/project_toml.h"
#include "case/verification_table.h"
#include "core/circular_tables.h"
#include "core/constants.h"
#include "text/cp437.h"
#include "text/entry_parsing.h"

namespace morv {

namespace {

// Ranges reach this far from R and P at most, m: far beyond any slope the program is for.
constexpr float kFarthest = 1000;

// No soil weighs less than this, N/m3; a smaller Yt was typed in kN/m3.
constexpr float kLightestSoil = 1000;

// Yt typed in kN/m3, as engineers write it today, with what it would be in N/m3.
std::string UnitWeightProblem(const TypedNumber& Yt) {
  if (!(Yt.value > 0))
    return "Yt: " + Yt.text +
           " N/m3: il peso di volume del terreno va in N/m3 e deve essere "
           "maggiore di 0";
  char inNewtons[32];
  const float scaled = static_cast<float>(std::strtod(Yt.text.c_str(), nullptr) * 1000);
  const auto written = std::to_chars(inNewtons, inNewtons + sizeof inNewtons, scaled);
  return "Yt: " + Yt.text + " N/m3 e' troppo poco per un terreno: Yt va in N/m3 (" + Yt.text +
         " kN/m3 = " + std::string(inNewtons, written.ptr) + " N/m3)";
}

// Characters, not bytes, count towards the longest answer.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const unsigned char byte : utf8)
    if ((byte & 0xC0) != 0x80) ++count;
  return count;
}

}  // namespace

std::string DialogueTextRefusal(const std::string& value, MissingCharacters missing) {
  if (value.find_first_of("\r\n") != std::string::npos) return "il testo deve stare su una riga";
  // The dialogue drops what its character set lacks, and would read another text.
  if (missing == MissingCharacters::Refused && Utf8FromCp437(Cp437FromUtf8(value)) != value)
    return "contiene caratteri che il dialogo non sa scrivere";
  if (AnswerNeedsQuotes(value) && value.find('"') != std::string::npos)
    return "un testo con virgole o spazi agli estremi non puo' contenere virgolette";
  if (Characters(value) + (AnswerNeedsQuotes(value) ? 2 : 0) > kLongestEntry)
    return "al massimo 255 caratteri";
  return {};
}

namespace {

class SlopeReader : public CaseReader {
 public:
  SlopeReader(const toml::table& root, std::string name)
      : CaseReader(std::move(name)), root_(root) {}

  SearchCase Read() {
    // The trial circles and the [analysis] of morv check are read by its reader; the search
    // says that it leaves them (case/case_kind.h).
    Known(root_, "",
          {"C", "L", "H", "Yt", "f", "c", "description", "search", "verification", "project",
           "circle", "analysis"});
    SearchCase found;
    if (const toml::node* project = root_.get("project")) {
      std::string why;
      found.project = ProjectFromTable(Table(*project, "project"), Name(), why);
      if (!found.project) throw CaseError(why);
    }
    found.C = Required(root_, "C");
    found.L = Required(root_, "L");
    if (!(found.L.value > 0))
      Refuse(*root_.get("L"), "L: la lunghezza del pendio deve essere maggiore di 0");
    found.H = Required(root_, "H");
    if (found.H.value > kHighestSlope) Refuse(*root_.get("H"), "H: dislivello max ammesso = 10 m");
    if (!(found.H.value > 0))
      Refuse(*root_.get("H"), "H: il dislivello del pendio deve essere maggiore di 0");
    found.Yt = Required(root_, "Yt");
    if (!(found.Yt.value >= kLightestSoil)) Refuse(*root_.get("Yt"), UnitWeightProblem(found.Yt));
    found.fPrime = Required(root_, "f");
    if (!(found.fPrime.value >= 0 && found.fPrime.value < 90))
      Refuse(*root_.get("f"), "f: l'angolo di attrito va da 0 a meno di 90 gradi");
    found.c = Required(root_, "c");
    if (!(found.c.value >= 0)) Refuse(*root_.get("c"), "c: la coesione non puo' essere negativa");
    found.description = DialogueText(root_, "description", DefaultDescription());
    ReadSearchTable(found);
    ReadVerification(found);
    if (found.verification) {
      found.verification->caseKh = found.C.value;
      found.verification->dialogueC = true;
    }
    return found;
  }

 private:
  void ReadSearchTable(SearchCase& found) {
    static const toml::table kNoTable;
    const toml::table* table = &kNoTable;
    if (const toml::node* node = root_.get("search")) {
      table = &Table(*node, "search");
    }
    Known(*table, "[search]", {"n", "b1", "b2", "R", "h", "q", "archive"});
    ReadSliceValues(*table, found);
    found.archive = DialogueText(*table, "archive", "archivio.txt");
    if (found.archive.empty()) Refuse(*table->get("archive"), "archive: nome del file vuoto");
    // The replayed dialogue would stop at its first report, with the analysis unwritten.
    const std::string_view refusal = ArchiveNameRefusal(Cp437FromUtf8(found.archive));
    if (!refusal.empty()) {
      // A name with a control character is not repeated: it would garble the message.
      const bool printable = std::none_of(found.archive.begin(), found.archive.end(),
                                          [](unsigned char byte) { return byte < 32; });
      Refuse(*table->get("archive"),
             "archive: " + (printable ? "\"" + found.archive + "\": " : "") + std::string(refusal));
    }
    const DefaultRanges defaults = DefaultRangesFor(found.L.value, found.H.value);
    found.space.b1 = Range(*table, "b1", defaults.b1Low, defaults.b1High);
    found.space.b2 = Range(*table, "b2", defaults.b2Low, defaults.b2High);
    found.space.R = Range(*table, "R", defaults.RLow, defaults.RHigh);
  }

  // The dialogue's slope is verified with the dialogue's own method, so [verification] method
  // has nothing to choose here.
  void ReadVerification(SearchCase& found) {
    const toml::node* node = root_.get("verification");
    if (node == nullptr) return;
    if (const toml::table* table = node->as_table())
      if (const toml::node* method = table->get("method"))
        Refuse(*method,
               "method: il pendio del dialogo si verifica con il metodo del dialogo "
               "(Fellenius, n strisce); method vale per le sezioni di morv check");
    found.verification = ReadVerificationTable(*node, Name(), 1.3, VerifiedSlope::DialogueSlope);
  }

  // n, and the water table and load that the review gives every slice: only what the
  // dialogue can be made to hold. An entry of 0 keeps a value in the review, so h = 0 and a
  // negative q cannot be given.
  void ReadSliceValues(const toml::table& table, SearchCase& found) {
    found.n = Optional(table, "n", "6");
    if (found.n.value < 1 || found.n.value > kMostSlices ||
        found.n.value != std::floor(found.n.value))
      Refuse(*table.get("n"), "n: il numero delle strisce va da 1 a 6");
    found.h = Optional(table, "h", "1000");
    if (found.h.value <= 0)
      Refuse(*table.get("h"), "h: la profondita' della falda deve essere maggiore di 0");
    found.q = Optional(table, "q", "0");
    if (found.q.value < 0) Refuse(*table.get("q"), "q: il carico esterno non puo' essere negativo");
  }

  TypedNumber Required(const toml::table& table, std::string_view key) {
    return Typed(Need(table, key), key);
  }

  TypedNumber Optional(const toml::table& table, std::string_view key, std::string_view fallback) {
    if (const toml::node* node = table.get(key)) return Typed(*node, key);
    return {std::string(fallback), ParseNumber(fallback).value};
  }

  // The shortest decimal text of the value, read by the dialogue's own parser.
  TypedNumber Typed(const toml::node& node, std::string_view key) {
    char buffer[64];
    std::to_chars_result written{};
    if (const auto* whole = node.as_integer()) {
      written = std::to_chars(buffer, buffer + sizeof buffer, whole->get());
    } else {
      written = std::to_chars(buffer, buffer + sizeof buffer, Number(node, key));
    }
    const std::string text(buffer, written.ptr);
    const NumberEntry entry = ParseNumber(text);
    if (entry.verdict == EntryVerdict::Overflow)
      Refuse(node, std::string(key) + ": numero troppo grande (Overflow)");
    if (entry.verdict != EntryVerdict::Accepted)
      Refuse(node, std::string(key) + ": " + text + " non e' un numero che si possa scrivere");
    return {text, entry.value};
  }

  LatticeAxis Range(const toml::table& table, std::string_view key, float low, float high) {
    const toml::node* node = table.get(key);
    if (node != nullptr) {
      const toml::array* pair = node->as_array();
      if (pair == nullptr || pair->size() != 2)
        Refuse(*node, std::string(key) + ": serve un intervallo di due numeri, come [0, 20]");
      low = Typed(*pair->get(0), key).value;
      high = Typed(*pair->get(1), key).value;
      if (std::fabs(low) > kFarthest || std::fabs(high) > kFarthest)
        Refuse(*node, std::string(key) + ": gli estremi vanno da -1000 a 1000 m");
    }
    LatticeAxis axis = LatticeAxis::Covering(low, high);
    if (axis.empty()) {
      const std::string problem =
          std::string(key) + ": intervallo vuoto (nessun valore al centimetro fra gli estremi)";
      if (node != nullptr) Refuse(*node, problem);
      RefuseAt(table, problem);
    }
    return axis;
  }

  // A text that the dialogue must read back as it stands.
  std::string DialogueText(const toml::table& table, std::string_view key, std::string fallback) {
    const toml::node* node = table.get(key);
    if (node == nullptr) return fallback;
    if (!node->is_string()) Refuse(*node, std::string(key) + ": serve un testo fra virgolette");
    const std::string& value = node->as_string()->get();
    const std::string refusal = DialogueTextRefusal(value);
    if (!refusal.empty()) Refuse(*node, std::string(key) + ": " + refusal);
    return value;
  }

  std::string DefaultDescription() const {
    const std::size_t slash = Name().find_last_of('/');
    return slash == std::string::npos ? Name() : Name().substr(slash + 1);
  }

  [[noreturn]] void Refuse(const toml::node& node, const std::string& problem) const {
    At(node, problem);
  }
  [[noreturn]] void RefuseAt(const toml::table& table, const std::string& problem) const {
    At(table.source(), problem);
  }

  const toml::table& root_;
};

}  // namespace

// The dialogue's ReadText drops blanks round an answer and stops at a comma, unless the
// answer stands in double quotes.
SearchSlope SearchCase::Slope() const {
  SearchSlope slope;
  slope.slope = TypedSlope(L.value, H.value, Yt.value, fPrime.value, c.value);
  slope.C = C.value;
  slope.n = n.value;
  slope.h = h.value;
  slope.q = q.value;
  return slope;
}

TypedNumber TypedFromValue(float value) {
  TypedNumber typed{"", value};
  // A decimal text that the parser reads back as the value it was written from settles it;
  // a parser that rounds otherwise is followed to its own float in a step or two.
  for (int attempt = 0; attempt < 4; ++attempt) {
    char buffer[64];
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, typed.value, std::chars_format::fixed);
    typed.text.assign(buffer, written.ptr);
    const NumberEntry entry = ParseNumber(typed.text);
    if (entry.verdict != EntryVerdict::Accepted || entry.value == typed.value) break;
    typed.value = entry.value;
  }
  return typed;
}

SearchCase SearchCase::Design(const design::Combination& combination) const {
  SearchCase design = *this;
  const design::DialogueSlopeDesign values =
      design::DesignDialogueSlope(fPrime.value, c.value, C.value, combination);
  // A value the combination leaves alone keeps the text it was typed as.
  if (values.fPrime != fPrime.value) design.fPrime = TypedFromValue(values.fPrime);
  if (values.c != c.value) design.c = TypedFromValue(values.c);
  if (values.C != C.value) design.C = TypedFromValue(values.C);
  return design;
}

DefaultRanges DefaultRangesFor(float L, float H) {
  const double base = std::ceil(std::max(1.0, static_cast<double>(L) + 2.0 * H));
  const float reach = static_cast<float>(std::min<double>(base, kFarthest / 5));
  return {0, reach, 0, reach, 0, 5 * reach};
}

SearchCase ReadCaseText(const std::string& text, const std::string& name) {
  return SlopeReader(ParseCase(text, name), name).Read();
}

SearchCase ReadCaseFile(const std::string& path) {
  std::string why;
  const std::optional<std::string> text = ReadCaseFileText(path, why);
  if (!text) throw CaseError(why);
  return ReadCaseText(*text, path);
}

}  // namespace morv
