#include "case/verification_table.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "case/case_reader.h"

namespace morv {

namespace {

class VerificationReader : public CaseReader {
 public:
  VerificationReader(const toml::node& node, std::string name, VerifiedSlope slope)
      : CaseReader(std::move(name)), node_(node), slope_(slope) {}

  CaseVerification Read(double required) {
    // A header, not an inline table: the standard's keys are many, and written one a line.
    if (node_.is_table() && node_.as_table()->is_inline())
      At(node_, "verification: serve una tabella [verification]");
    const toml::table& table = Table(node_, "verification");
    Known(table, "[verification]", {"standard", "work", "method", "margin", "seismic"});
    CaseVerification found;
    design::VerificationRequest& request = found.request;
    if (const toml::node* standard = table.get("standard")) {
      try {
        request.standard = design::StandardOrRefusal(Text(*standard, "standard"));
      } catch (const design::VerificationError& error) {
        At(*standard, error.what());
      }
    } else {
      At(table, "manca la chiave standard: " + design::StandardKeyList());
    }
    if (const toml::node* work = table.get("work")) {
      const std::optional<design::Work> kind = design::WorkFromKey(Text(*work, "work"));
      if (!kind)
        At(*work,
           "work: vale \"fronte di scavo\", \"rilevato\", \"opera di sostegno\" o "
           "\"pendio naturale\"");
      request.work = *kind;
    } else if (design::EntryOf(request.standard).needsWork) {
      // The NTC's combination depends on the work: a natural slope has none prescribed, so
      // the program does not guess which the designer meant.
      At(table,
         "manca la chiave work: \"fronte di scavo\", \"rilevato\", \"opera di "
         "sostegno\" o \"pendio naturale\"");
    }
    if (const toml::node* method = table.get("method")) {
      found.method = section::MethodFromKey(Text(*method, "method"));
      if (!found.method)
        At(*method, "method: metodo sconosciuto; valgono " + section::MethodKeyList());
    }
    if (const toml::node* margin = table.get("margin")) request.margin = Number(*margin, "margin");
    if (const toml::node* seismic = table.get("seismic")) request.seismic = ReadSeismic(*seismic);
    try {
      found.combinations = design::CombinationsFor(request, required);
    } catch (const design::VerificationError& error) {
      At(NodeOf(table, error.key), error.what());
    }
    if (slope_ == VerifiedSlope::DialogueSlope)
      found.combinations = design::DialogueSlopeCombinations(std::move(found.combinations));
    return found;
  }

 private:
  design::SeismicRequest ReadSeismic(const toml::node& node) {
    const toml::table& table = Table(node, "seismic", "verification.seismic");
    if (const toml::node* kv = table.get("kv")) {
      if (slope_ == VerifiedSlope::DialogueSlope)
        At(*kv,
           "kv: il metodo del 1988 non ha una forza sismica verticale; il pendio del "
           "dialogo si verifica con il solo kh = beta_s ag S, che prende il posto di C");
      At(*kv,
         "kv: nella verifica sismica kv = +/- kh/2 e' fissato dalla norma (NTC 2018, "
         "7.11.4) ed entrambi i versi sono verificati; un kv proprio va in [seismic]");
    }
    if (const toml::node* kh = table.get("kh"))
      At(*kh, "kh: nella verifica sismica kh = beta_s ag S; dare ag, S e beta_s");
    Known(table, "[verification.seismic]",
          {"ag", "S", "beta_s", "F0", "Tc_star", "soil_category", "topography", "St", "limit_state",
           "load_inertia", "VN", "CU"});
    design::SeismicRequest seismic;
    seismic.ag = Number(Need(table, "ag", "l'accelerazione di riferimento, in g"), "ag");
    if (const toml::node* S = table.get("S")) seismic.S = Number(*S, "S");
    const bool site = table.get("F0") || table.get("Tc_star") || table.get("soil_category") ||
                      table.get("topography");
    if (site) {
      if (const toml::node* S = table.get("S"))
        At(*S, "S: dare S = Ss St oppure F0, Tc_star, soil_category e topography, non entrambi");
      // What the site's action is derived from: the hazard and the two categories.
      design::SiteRequest request;
      request.F0 = Number(Need(table, "F0",
                               "il fattore di amplificazione dello spettro, per "
                               "ricavare l'azione sismica del sito"),
                          "F0");
      request.TcStar = Number(Need(table, "Tc_star",
                                   "il periodo Tc*, in s, per ricavare "
                                   "l'azione sismica del sito"),
                              "Tc_star");
      const toml::node& soil = Need(table, "soil_category", "la categoria di sottosuolo");
      const std::optional<design::SoilCategory> category =
          design::SoilCategoryFromKey(Text(soil, "soil_category"));
      if (!category)
        At(soil,
           "soil_category: vale \"A\", \"B\", \"C\", \"D\" o \"E\" (NTC 2018, "
           "Tab. 3.2.II)");
      request.soil = *category;
      const toml::node& relief = Need(table, "topography", "la categoria topografica");
      const std::optional<design::Topography> topography =
          design::TopographyFromKey(Text(relief, "topography"));
      if (!topography)
        At(relief,
           "topography: vale \"T1\", \"T2\", \"T3\" o \"T4\" (NTC 2018, "
           "Tab. 3.2.III)");
      request.topography = *topography;
      if (const toml::node* St = table.get("St")) request.St = Number(*St, "St");
      seismic.site = request;
    } else if (const toml::node* St = table.get("St")) {
      At(*St, "St: vale con F0, Tc_star, soil_category e topography; altrimenti S = Ss St");
    }
    if (const toml::node* beta = table.get("beta_s")) seismic.betaS = Number(*beta, "beta_s");
    if (const toml::node* state = table.get("limit_state")) {
      const std::optional<design::LimitState> limit =
          design::LimitStateFromKey(Text(*state, "limit_state"));
      if (!limit) At(*state, "limit_state: vale \"SLV\" o \"SLD\"");
      seismic.limitState = *limit;
    }
    if (const toml::node* inertia = table.get("load_inertia"))
      seismic.loadInertia = Flag(*inertia, "load_inertia");
    if (const toml::node* VN = table.get("VN")) seismic.VN = Number(*VN, "VN");
    if (const toml::node* CU = table.get("CU")) seismic.CU = Number(*CU, "CU");
    return seismic;
  }

  // The node a refusal of the combinations concerns: its key, in the seismic table or in the
  // table itself, or the table where the key is missing.
  const toml::node& NodeOf(const toml::table& table, const std::string& key) {
    const toml::node* seismic = table.get("seismic");
    if (key == "seismic" && seismic != nullptr) return *seismic;
    if (const toml::node* node = table.get(key)) return *node;
    if (seismic != nullptr && seismic->is_table())
      if (const toml::node* node = seismic->as_table()->get(key)) return *node;
    if (seismic != nullptr && key != "margin") return *seismic;
    return table;
  }

  const toml::node& node_;
  VerifiedSlope slope_;
};

}  // namespace

CaseVerification ReadVerificationTable(const toml::node& node, const std::string& name,
                                       double required, VerifiedSlope slope) {
  return VerificationReader(node, name, slope).Read(required);
}

}  // namespace morv
