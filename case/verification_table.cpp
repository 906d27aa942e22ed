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
      At(table, "manca la chiave standard: \"NTC2018\", \"EC7-DA1-C2\", \"EC7-DA3\" o \"none\"");
    }
    if (const toml::node* work = table.get("work")) {
      const std::optional<design::Work> kind = design::WorkFromKey(Text(*work, "work"));
      if (!kind)
        At(*work, "work: vale \"fronte di scavo\", \"rilevato\", \"opera di sostegno\" o "
                  "\"pendio naturale\"");
      request.work = *kind;
    } else if (request.standard == design::Standard::NTC2018) {
      // The NTC's combination depends on the work: a natural slope has none prescribed, so
      // the program does not guess which the designer meant.
      At(table, "manca la chiave work: \"fronte di scavo\", \"rilevato\", \"opera di "
                "sostegno\" o \"pendio naturale\"");
    }
    if (const toml::node* method = table.get("method")) {
      found.method = section::MethodFromKey(Text(*method, "method"));
      if (!found.method)
        At(*method, "method: metodo sconosciuto; valgono \"ordinary\", \"bishop\", \"spencer\", "
                    "\"morgenstern-price\", \"morgenstern-price-constant\"");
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
        At(*kv, "kv: il metodo del 1988 non ha una forza sismica verticale; il pendio del "
                "dialogo si verifica con il solo kh = beta_s ag S, che prende il posto di C");
      At(*kv, "kv: nella verifica sismica kv = +/- kh/2 e' fissato dalla norma (NTC 2018, "
              "7.11.4) ed entrambi i versi sono verificati; un kv proprio va in [seismic]");
    }
    if (const toml::node* kh = table.get("kh"))
      At(*kh, "kh: nella verifica sismica kh = beta_s ag S; dare ag, S e beta_s");
    Known(table, "[verification.seismic]", {"ag", "S", "beta_s"});
    design::SeismicRequest seismic;
    seismic.ag = Number(Need(table, "ag", "l'accelerazione di riferimento, in g"), "ag");
    seismic.S = Number(Need(table, "S", "il coefficiente Ss * St"), "S");
    if (const toml::node* beta = table.get("beta_s")) seismic.betaS = Number(*beta, "beta_s");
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
    if ((key == "beta_s" || key == "ag" || key == "S") && seismic != nullptr) return *seismic;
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
