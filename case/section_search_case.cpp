#include "case/section_search_case.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "archive/archive_name.h"
#include "case/case_reader.h"
#include "case/case_toml.h"
#include "case/probability_table.h"
#include "case/slope_case.h"
#include "text/cp437.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using section::Method;
using section::Range;

class SearchReader : public CaseReader {
 public:
  SearchReader(const toml::table& table, std::string name)
      : CaseReader(std::move(name)), table_(table) {}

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
        keys.vertices = static_cast<int>(Whole(node, "vertices", 3, 30));
      else if (k == "seed")
        keys.seed =
            static_cast<std::uint64_t>(Whole(node, "seed", 0, std::numeric_limits<int>::max()));
      else if (k == "rank")
        ReadRank(node, keys);
      else if (k == "grid")
        ReadGrid(node, keys);
      else if (k == "archive")
        keys.archive = ArchiveName(node);
      else if (k == "upper_angle")
        keys.rules.upperAngle = Between(node, "upper_angle", 0, 90);
      else if (k == "lower_angle")
        keys.rules.lowerAngle = Between(node, "lower_angle", 0, 90);
      else if (k == "greatest_turn")
        keys.rules.greatestTurn = Between(node, "greatest_turn", 0, 180);
      else if (k == "end_zone")
        keys.rules.endZone = Between(node, "end_zone", 0, 0.5);
      else if (k == "min_depth")
        keys.filters.minDepth = NotNegative(node, "min_depth");
      else if (k == "min_weight")
        keys.filters.minWeight = NotNegative(node, "min_weight");
      else if (k == "min_area")
        keys.filters.minArea = NotNegative(node, "min_area");
      else if (k == "face")
        keys.face = ReadFace(node);
      else
        At(key.source(), "chiave sconosciuta in [search]: " + k);
    }
    if (keys.face && keys.entry && keys.exit)
      At(table_.source(),
         "face: con entry ed exit il versante e' quello che danno i due intervalli");
    if (keys.rank == Ranking::Dialogue && keys.vertices > 7)
      At(table_.source(),
         "rank = \"dialogue\": il metodo generale del dialogo ha al piu' 7 sezioni, "
         "vertices va da 3 a 7");
    return keys;
  }

 private:
  // The archive that critical-answers.txt makes the dialogue write: a name the dialogue would
  // refuse would stop the replay at its first report, with the analysis unwritten.
  std::string ArchiveName(const toml::node& node) {
    // The dialogue's own refusals come first: they say why the replay would stop.
    if (!node.is_string()) At(node, "archive: serve un testo fra virgolette");
    const std::string name = node.as_string()->get();
    if (name.empty()) At(node, "archive: nome del file vuoto");
    if (const std::string refusal = DialogueTextRefusal(name); !refusal.empty())
      At(node.source(), "archive: " + refusal);
    const std::string_view refusal = ArchiveNameRefusal(Cp437FromUtf8(name));
    if (refusal.empty()) return name;
    // A name with a control character is not repeated: it would garble the message.
    const bool printable =
        std::none_of(name.begin(), name.end(), [](unsigned char byte) { return byte < 32; });
    At(node.source(),
       "archive: " + (printable ? "\"" + name + "\": " : std::string()) + std::string(refusal));
  }

  void ReadSurfaces(const toml::node& node, SectionSearchKeys& keys) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->empty())
      At(node.source(), "surfaces: un elenco di \"circle\" e \"polyline\"");
    keys.circles = keys.polylines = false;
    for (const toml::node& item : *list) {
      const std::string kind = Text(item, "surfaces");
      if (kind == "circle")
        keys.circles = true;
      else if (kind == "polyline")
        keys.polylines = true;
      else
        At(item.source(), "surfaces: valgono \"circle\" e \"polyline\"");
    }
  }

  void ReadMethod(const toml::node& node, SectionSearchKeys& keys) {
    keys.method = section::MethodFromKey(Text(node, "method"));
    if (!keys.method)
      At(node.source(), "method: metodo sconosciuto; valgono " + section::MethodKeyList());
  }

  void ReadRank(const toml::node& node, SectionSearchKeys& keys) {
    const std::string rank = Text(node, "rank");
    if (rank == "method")
      keys.rank = Ranking::Method;
    else if (rank == "dialogue")
      keys.rank = Ranking::Dialogue;
    else
      At(node.source(), "rank: vale \"method\" o \"dialogue\"");
  }

  void ReadGrid(const toml::node& node, SectionSearchKeys& keys) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->size() != 3)
      At(node.source(),
         "grid: tre numeri interi, i centri lungo x e lungo z e i livelli di tangenza");
    keys.gridX = static_cast<int>(Whole(*list->get(0), "grid", 1, 500));
    keys.gridZ = static_cast<int>(Whole(*list->get(1), "grid", 1, 500));
    keys.gridLevels = static_cast<int>(Whole(*list->get(2), "grid", 1, 500));
  }

  Range ReadRange(const toml::node& node, const char* key) {
    const toml::array* list = node.as_array();
    if (list == nullptr || list->size() != 2)
      At(node.source(), std::string(key) + ": due ascisse [da, a] in m");
    const Range range{Number(*list->get(0), key), Number(*list->get(1), key)};
    if (!(range.low < range.high))
      At(node.source(), std::string(key) + ": la prima ascissa va minore della seconda");
    return range;
  }

  FaceKey ReadFace(const toml::node& node) {
    const std::optional<std::string> face = node.value<std::string>();
    if (face == "left") return FaceKey::Left;
    if (face == "right") return FaceKey::Right;
    if (face == "both") return FaceKey::Both;
    At(node, "face: vale \"left\" (il terreno scende verso -x), \"right\" (verso +x) o \"both\"");
  }

  // "K: serve un numero non negativo".
  double NotNegative(const toml::node& node, std::string_view key) {
    const double value = Number(node, key);
    if (value < 0) At(node, std::string(key) + ": serve un numero non negativo");
    return value;
  }

  // A number from low to high, both included: "K: serve un numero da LOW a HIGH".
  double Between(const toml::node& node, std::string_view key, double low, double high) {
    const double value = Number(node, key);
    if (value < low || value > high)
      At(node, std::string(key) + ": serve un numero da " + FixedText(low, 1) + " a " +
                   FixedText(high, 1));
    return value;
  }

  const toml::table& table_;
};

}  // namespace

SectionSearchCase ReadSectionSearchText(const std::string& text, const std::string& name) {
  toml::table root = ParseCase(text, name);
  const CaseReader reader(name);
  SectionSearchCase found;
  // The search types the description into the dialogue when it replays its critical polyline.
  if (const toml::node* description = root.get("description");
      description && description->is_string())
    if (const std::string refusal =
            DialogueTextRefusal(description->as_string()->get(), MissingCharacters::Dropped);
        !refusal.empty())
      reader.At(*description, "description: " + refusal);
  // The probabilistic analysis names the section's soils and loads: its tables are read as
  // written first, and their names found once the section is read.
  std::optional<ProbabilityDraft> probability;
  if (HoldsProbability(root)) probability = ReadProbabilityTables(root, name);
  if (const toml::node* search = root.get("search")) {
    if (search->is_table() && search->as_table()->is_inline())
      reader.At(*search, "search: serve una tabella [search]");
    found.search = SearchReader(reader.Table(*search, "search"), name).Read();
  }
  // The rest of the case is read from the same document without the tables read here,
  // however they were written (a header, or dotted keys among the others).
  // The document itself, not a copy, loses the tables: a copy would lose every place.
  for (const char* key : {"search", "probability", "random", "correlation"}) root.erase(key);
  found.section = ReadSectionCaseTable(root, name, Surfaces::Optional);
  if (probability) {
    if (found.section.dialogueSlope)
      reader.At(root.source(),
                "[probability] vale solo per una sezione a strati (ground, [[soil]], [[layer]])");
    found.probability = ResolveProbability(*probability, found.section.model, name);
  }
  return found;
}

const char* const kSectionSearchKeysText = R"(Chiavi di [search] (tutte facoltative):
  surfaces = ["circle", "polyline"]  superfici cercate; entrambe se manca
  method = "spencer"    metodo che ordina le superfici: @METHODS@; se manca, Bishop per i cerchi e Spencer per le superfici non circolari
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
  upper_angle = 55      inclinazione massima (gradi) dell'estremo superiore delle superfici
                        non circolari; 45 + phi'/2 del terreno li' se manca
  lower_angle = 35      inclinazione massima (gradi) dell'estremo inferiore; 45 - phi'/2
  greatest_turn = 60    angolo massimo (gradi) fra due tratti vicini
  end_zone = 0.2        frazione della larghezza della massa, a ciascun estremo, in cui N' < 0
                        e un taglio fra le strisce oltre la resistenza sono solo avvisi
  min_depth = 2         profondita' massima (m) minima della massa che scivola; nessun
                        limite se manca (e cosi' min_weight, peso per metro, e min_area, m2)
  face = "both"         il versante cercato: "left" (il terreno scende verso -x), "right"
                        (verso +x) o "both"; entrambi se manca e il terreno ne ha due
)";

std::string SearchKeysHelp() { return FilledHelp(kSectionSearchKeysText); }

}  // namespace morv
