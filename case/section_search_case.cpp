#include "case/section_search_case.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "archive/archive_name.h"
#include "case/case_toml.h"
#include "case/probability_table.h"
#include "case/slope_case.h"
#include "case/toml_place.h"
#include "text/cp437.h"

namespace morv {

namespace {

using section::Method;
using section::Range;

[[noreturn]] void Refuse(const std::string& name, const toml::source_region& where,
                         const std::string& reason) {
  throw SectionCaseError(PlaceIn(name, where) + reason);
}

class SearchReader {
 public:
  SearchReader(const toml::table& table, std::string name)
      : table_(table), name_(std::move(name)) {}

  SectionSearchKeys Read() {
    SectionSearchKeys keys;
    for (const auto& [key, node] : table_) {
      const std::string k(key.str());
      if (k == "surfaces")
        ReadSurfaces(node, keys);
      else if (k == "method")
        ReadMethod(node, keys);
      else if (k == "entry")
        keys.entry = ReadRange(node, "entry");
      else if (k == "exit")
        keys.exit = ReadRange(node, "exit");
      else if (k == "lowest")
        keys.lowest = Number(node, "lowest");
      else if (k == "vertices")
        keys.vertices = Whole(node, "vertices", 3, 30);
      else if (k == "seed")
        keys.seed =
            static_cast<std::uint64_t>(Whole(node, "seed", 0, std::numeric_limits<int>::max()));
      else if (k == "rank")
        ReadRank(node, keys);
      else if (k == "grid")
        ReadGrid(node, keys);
      else if (k == "archive")
        keys.archive = ArchiveName(node);
      else
        Refuse(name_, key.source(), "chiave sconosciuta in [search]: " + k);
    }
    if (keys.rank == Ranking::Dialogue && keys.vertices > 7)
      Refuse(name_, table_.source(),
             "rank = \"dialogue\": il metodo generale del dialogo ha al piu' 7 sezioni, "
             "vertices va da 3 a 7");
    return keys;
  }

 private:
  std::string Text(const toml::node& node, const char* key) {
    const std::optional<std::string> text = node.value<std::string>();
    if (!text || text->empty()) Refuse(name_, node.source(), std::string(key) + ": va un testo");
    return *text;
  }

  // The archive that critical-answers.txt makes the dialogue write: a name the dialogue would
  // refuse would stop the replay at its first report, with the analysis unwritten.
  std::string ArchiveName(const toml::node& node) {
    const std::string name = Text(node, "archive");
    if (const std::string refusal = DialogueTextRefusal(name); !refusal.empty())
      Refuse(name_, node.source(), "archive: " + refusal);
    const std::string_view refusal = ArchiveNameRefusal(Cp437FromUtf8(name));
    if (refusal.empty()) return name;
    // A name with a control character is not repeated: it would garble the message.
    const bool printable =
        std::none_of(name.begin(), name.end(), [](unsigned char byte) { return byte < 32; });
    Refuse(name_, node.source(),
           "archive: " + (printable ? "\"" + name + "\": " : std::string()) + std::string(refusal));
  }

  void ReadSurfaces(const toml::node& node, SectionSearchKeys& keys) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->empty())
      Refuse(name_, node.source(), "surfaces: un elenco di \"circle\" e \"polyline\"");
    keys.circles = keys.polylines = false;
    for (const toml::node& item : *list) {
      const std::optional<std::string> kind = item.value<std::string>();
      if (kind == "circle")
        keys.circles = true;
      else if (kind == "polyline")
        keys.polylines = true;
      else
        Refuse(name_, item.source(), "surfaces: valgono \"circle\" e \"polyline\"");
    }
  }

  void ReadMethod(const toml::node& node, SectionSearchKeys& keys) {
    const std::optional<std::string> key = node.value<std::string>();
    keys.method = key ? section::MethodFromKey(*key) : std::nullopt;
    if (!keys.method)
      Refuse(name_, node.source(),
             "method: metodo sconosciuto; valgono \"ordinary\", \"bishop\", \"spencer\", "
             "\"morgenstern-price\", \"morgenstern-price-constant\"");
  }

  void ReadRank(const toml::node& node, SectionSearchKeys& keys) {
    const std::optional<std::string> rank = node.value<std::string>();
    if (rank == "method")
      keys.rank = Ranking::Method;
    else if (rank == "dialogue")
      keys.rank = Ranking::Dialogue;
    else
      Refuse(name_, node.source(), "rank: vale \"method\" o \"dialogue\"");
  }

  void ReadGrid(const toml::node& node, SectionSearchKeys& keys) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->size() != 3)
      Refuse(name_, node.source(),
             "grid: tre numeri interi, i centri lungo x e lungo z e i livelli di tangenza");
    keys.gridX = Whole(*list->get(0), "grid", 1, 500);
    keys.gridZ = Whole(*list->get(1), "grid", 1, 500);
    keys.gridLevels = Whole(*list->get(2), "grid", 1, 500);
  }

  Range ReadRange(const toml::node& node, const char* key) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->size() != 2)
      Refuse(name_, node.source(), std::string(key) + ": due ascisse [da, a] in m");
    const Range range{Number(*list->get(0), key), Number(*list->get(1), key)};
    if (!(range.low < range.high))
      Refuse(name_, node.source(), std::string(key) + ": la prima ascissa va minore della seconda");
    return range;
  }

  double Number(const toml::node& node, const std::string& key) {
    const std::optional<double> value = node.value<double>();
    if (!value || !std::isfinite(*value)) Refuse(name_, node.source(), key + ": va un numero");
    return *value;
  }

  int Whole(const toml::node& node, const std::string& key, int low, int high) {
    const std::optional<std::int64_t> value =
        node.is_integer() ? node.value<std::int64_t>() : std::nullopt;
    if (!value || *value < low || *value > high)
      Refuse(
          name_, node.source(),
          key + ": va un numero intero da " + std::to_string(low) + " a " + std::to_string(high));
    return static_cast<int>(*value);
  }

  const toml::table& table_;
  std::string name_;
};

toml::table Parse(const std::string& text, const std::string& name) {
  try {
    return toml::parse(text, name);
  } catch (const toml::parse_error& error) {
    throw SectionCaseError(NotToml(name, error));
  }
}

}  // namespace

bool HoldsCrossSection(const std::string& text) {
  try {
    const toml::table root = toml::parse(text);
    return root.contains("ground") || root.contains("units");
  } catch (const toml::parse_error&) {
    return false;
  }
}

SectionSearchCase ReadSectionSearchText(const std::string& text, const std::string& name) {
  toml::table root = Parse(text, name);
  SectionSearchCase found;
  // The search types the description into the dialogue when it replays its critical polyline.
  if (const toml::node* description = root.get("description");
      description && description->is_string())
    if (const std::string refusal =
            DialogueTextRefusal(description->as_string()->get(), MissingCharacters::Dropped);
        !refusal.empty())
      Refuse(name, description->source(), "description: " + refusal);
  // The probabilistic analysis names the section's soils and loads: its tables are read as
  // written first, and their names found once the section is read.
  std::optional<ProbabilityDraft> probability;
  if (HoldsProbability(root)) {
    if (!root.contains("ground"))
      Refuse(name, root.source(),
             "[probability] vale solo per una sezione (ground, [[soil]], [[layer]])");
    probability = ReadProbabilityTables(root, name);
  }
  if (const toml::node* search = root.get("search")) {
    const toml::table* table = search->as_table();
    if (table == nullptr || table->is_inline())
      Refuse(name, search->source(), "search: va una tabella [search]");
    found.search = SearchReader(*table, name).Read();
  }
  // The rest of the case is read from the same document without the tables read here,
  // however they were written (a header, or dotted keys among the others).
  // The document itself, not a copy, loses the tables: a copy would lose every place.
  for (const char* key : {"search", "probability", "random", "correlation"}) root.erase(key);
  found.section = ReadSectionCaseTable(root, name, Surfaces::Optional);
  if (probability) found.probability = ResolveProbability(*probability, found.section.model, name);
  return found;
}

const char* const kSectionSearchKeys = R"(Chiavi di [search] (tutte facoltative):
  surfaces = ["circle", "polyline"]  superfici cercate; entrambe se manca
  method = "spencer"    metodo che ordina le superfici ("ordinary", "bishop", "spencer",
                        "morgenstern-price", "morgenstern-price-constant"); se manca,
                        Bishop per i cerchi e Spencer per le superfici non circolari
  entry = [0, 60]       ascisse (m) dell'estremo superiore, a monte del ciglio; tutta la
                        sezione se manca
  exit = [130, 170]     ascisse (m) dell'estremo inferiore, al piede o oltre
  lowest = 5            quota (m) sotto cui nessuna superficie scende; la base del modello
                        se manca
  vertices = 7          vertici delle superfici non circolari, estremi compresi (3 a 30)
  seed = 1              seme della ricerca: stesso caso e stesso seme, stesse superfici
  rank = "method"       "dialogue": ordina le superfici non circolari con il k del metodo
                        del 1988 (Bishop sulle sezioni, al piu' 7)
  grid = [40, 40, 40]   punti della griglia dei cerchi: centri lungo x e z, livelli di
                        tangenza
  archive = "archivio.txt"   l'archivio che critical-answers.txt scrive
)";

}  // namespace morv
