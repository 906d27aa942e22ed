#include "case/probability_table.h"

#include <cmath>
#include <limits>

#include "case/case_reader.h"

namespace morv {

namespace {

using probability::DistributionKind;
using probability::TargetKind;

[[noreturn]] void Refuse(const std::string& place, const std::string& reason) {
  throw CaseError(place + reason);
}

class TablesReader : public CaseReader {
 public:
  TablesReader(const toml::table& root, std::string name)
      : CaseReader(std::move(name)), root_(root) {}

  ProbabilityDraft Read() {
    ProbabilityDraft draft;
    const toml::node* table = root_.get("probability");
    if (table == nullptr) {
      const toml::node* other = root_.get("random");
      if (other == nullptr) other = root_.get("correlation");
      At(*other, "[[random]] e [[correlation]] valgono solo con una tabella [probability]");
    }
    if (table->is_table() && table->as_table()->is_inline())
      At(*table, "probability: serve una tabella [probability]");
    ReadSettings(Table(*table, "probability"), draft.keys);
    for (const toml::table* random : Tables(root_, "random"))
      draft.randoms.push_back(ReadRandom(*random));
    if (draft.randoms.empty())
      At(*table, "[probability] senza [[random]]: nessuna variabile aleatoria");
    for (const toml::table* pair : Tables(root_, "correlation"))
      draft.correlations.push_back(ReadCorrelation(*pair));
    return draft;
  }

 private:
  void ReadSettings(const toml::table& table, ProbabilityKeys& keys) {
    for (const auto& [key, node] : table) {
      const std::string k(key.str());
      if (k == "samples") {
        keys.samples = static_cast<std::uint64_t>(
            Whole(node, "samples", 1, static_cast<long long>(kMostSamples)));
      } else if (k == "seed") {
        keys.seed =
            static_cast<std::uint64_t>(Whole(node, "seed", 0, std::numeric_limits<int>::max()));
      } else if (k == "sampling") {
        const std::string sampling = Text(node, "sampling");
        if (sampling == "monte-carlo")
          keys.sampling = probability::Sampling::MonteCarlo;
        else if (sampling == "latin-hypercube")
          keys.sampling = probability::Sampling::LatinHypercube;
        else
          At(node, "sampling: vale \"monte-carlo\" o \"latin-hypercube\"");
      } else if (k == "mode") {
        const std::string mode = Text(node, "mode");
        if (mode == "surface")
          keys.mode = probability::Mode::Surface;
        else if (mode == "search")
          keys.mode = probability::Mode::Search;
        else
          At(node, "mode: vale \"surface\" (sulla superficie critica) o \"search\"");
      } else if (k == "method") {
        keys.method = section::MethodFromKey(Text(node, "method"));
        if (!keys.method)
          At(node,
             "method: metodo sconosciuto; valgono \"ordinary\", \"bishop\", \"spencer\", "
             "\"morgenstern-price\", \"morgenstern-price-constant\"");
      } else if (k == "below") {
        const toml::array* list = node.as_array();
        if (list == nullptr) At(node, "below: un elenco di valori di k, come [1.3, 1.5]");
        for (const toml::node& item : *list) {
          const double value = Number(item, "below");
          if (!(value > 0)) At(item, "below: i valori di k vanno positivi");
          keys.below.push_back(value);
        }
      } else if (k == "grid") {
        keys.grid = static_cast<int>(Whole(node, "grid", 2, 100));
      } else {
        At(node, "chiave sconosciuta in [probability]: " + k);
      }
    }
  }

  RandomDraft ReadRandom(const toml::table& table) {
    RandomDraft draft;
    draft.tablePlace = PlaceIn(Name(), table.source());
    const toml::node* variable = &Need(table, "variable", "la variabile aleatoria");
    draft.variable = Text(*variable, "variable");
    draft.variablePlace = PlaceIn(Name(), variable->source());
    const toml::node* distribution = &Need(table, "distribution", "la sua distribuzione");
    const std::optional<DistributionKind> kind =
        probability::DistributionFromKey(Text(*distribution, "distribution"));
    if (!kind)
      At(*distribution,
         "distribution: vale \"normal\", \"lognormal\", \"uniform\" o \"triangular\"");
    draft.kind = *kind;
    const bool parent = *kind == DistributionKind::Normal || *kind == DistributionKind::Lognormal;
    for (const auto& [key, node] : table) {
      const std::string k(key.str());
      if (k == "variable" || k == "distribution") continue;
      const bool allowed = k == "min" || k == "max" ||
                           (parent && (k == "mean" || k == "sd" || k == "cov")) ||
                           (*kind == DistributionKind::Triangular && k == "mode");
      if (!allowed)
        At(node, "chiave sconosciuta in [[random]] con distribution = \"" +
                     std::string(probability::DistributionKey(*kind)) + "\": " + k);
      const double value = Number(node, k);
      if (k == "mean")
        draft.mean = value;
      else if (k == "sd")
        draft.sd = value;
      else if (k == "cov")
        draft.cov = value;
      else if (k == "min")
        draft.min = value;
      else if (k == "max")
        draft.max = value;
      else
        draft.mode = value;
    }
    if (parent && draft.sd.has_value() == draft.cov.has_value())
      At(table,
         "[[random]]: va una sola fra sd (deviazione standard) e cov (coefficiente di "
         "variazione)");
    if (*kind == DistributionKind::Triangular && !draft.mode)
      At(table, "[[random]]: una distribuzione triangolare richiede min, mode e max");
    return draft;
  }

  CorrelationDraft ReadCorrelation(const toml::table& table) {
    CorrelationDraft draft;
    draft.place = PlaceIn(Name(), table.source());
    for (const auto& [key, node] : table) {
      const std::string k(key.str());
      if (k == "variables") {
        const toml::array* list = node.as_array();
        if (list == nullptr || list->size() != 2)
          At(node, "variables: due nomi di variabili, come [\"soil.limo.c\", \"soil.limo.phi\"]");
        draft.first = Text(*list->get(0), "variables");
        draft.second = Text(*list->get(1), "variables");
        draft.place = PlaceIn(Name(), node.source());
      } else if (k == "rho") {
        draft.rho = Number(node, "rho");
        if (!(draft.rho > -1 && draft.rho < 1)) At(node, "rho: va fra -1 e 1 esclusi");
      } else {
        At(node, "chiave sconosciuta in [[correlation]]: " + k);
      }
    }
    if (draft.first.empty() || !table.contains("rho"))
      At(table, "[[correlation]]: servono variables e rho");
    return draft;
  }

  const toml::table& root_;
};

// The soil of a variable's name, "soil.NAME.KEY", or -1.
int SoilNamed(const section::Model& model, const std::string& name) {
  for (std::size_t i = 0; i < model.soils.size(); ++i)
    if (model.soils[i].name == name) return static_cast<int>(i);
  return -1;
}

probability::Target TargetOf(const RandomDraft& draft, const section::Model& model) {
  const std::string& name = draft.variable;
  const std::string& place = draft.variablePlace;
  if (name == "water.shift") {
    if (model.water.kind != section::WaterKind::Line)
      Refuse(place, "water.shift: il caso non ha una linea di falda da spostare");
    return {TargetKind::WaterShift, 0};
  }
  if (name == "seismic.kh") return {TargetKind::Kh, 0};
  if (name.rfind("load.", 0) == 0 && name.size() > 7 && name.substr(name.size() - 2) == ".q") {
    const std::string number = name.substr(5, name.size() - 7);
    const bool digits = !number.empty() && number.size() <= 6 &&
                        number.find_first_not_of("0123456789") == std::string::npos;
    const int index = digits ? std::stoi(number) : 0;
    if (index < 1 || index > static_cast<int>(model.loads.size()))
      Refuse(place, name + ": il caso ha " + std::to_string(model.loads.size()) +
                        " carichi, numerati da 1");
    const section::Load& load = model.loads[index - 1];
    if (load.q1 == 0 && load.q2 == 0)
      Refuse(place, name + ": un carico nullo non ha una pressione da far variare");
    return {TargetKind::LoadQ, index - 1};
  }
  if (name.rfind("soil.", 0) == 0) {
    const std::size_t dot = name.rfind('.');
    const std::string soil = name.substr(5, dot > 5 ? dot - 5 : 0);
    const std::string key = name.substr(dot + 1);
    const int index = SoilNamed(model, soil);
    if (dot <= 5 || index < 0) Refuse(place, name + ": nessun terreno di nome \"" + soil + "\"");
    const bool undrained = model.soils[index].strength == section::Strength::Undrained;
    // A table of strength by level takes the place of c and its gradient: varying them would
    // change nothing.
    const bool tabled = !model.soils[index].cTable.empty();
    if (tabled && key != "gamma" && key != "phi")
      Refuse(place, name + ": la coesione del terreno \"" + soil +
                        "\" e' data per livelli: non varia con una sola variabile");
    if (key == "gamma") return {TargetKind::Gamma, index};
    if (key == "c" || key == "phi") {
      if (undrained)
        Refuse(place, name + ": il terreno \"" + soil + "\" e' in condizioni non drenate (cu)");
      return {key == "c" ? TargetKind::Cohesion : TargetKind::Phi, index};
    }
    if (key == "cu_gradient") {
      if (!undrained)
        Refuse(place, name + ": il terreno \"" + soil + "\" e' in condizioni drenate (c, phi)");
      return {TargetKind::CuGradient, index};
    }
    if (key == "cu") {
      if (!undrained)
        Refuse(place, name + ": il terreno \"" + soil + "\" e' in condizioni drenate (c, phi)");
      return {TargetKind::Cu, index};
    }
    Refuse(place, name + ": di un terreno variano gamma, c, phi, cu e cu_gradient");
  }
  Refuse(place, name +
                    ": variabile sconosciuta; valgono soil.NOME.gamma, soil.NOME.c, "
                    "soil.NOME.phi, soil.NOME.cu, soil.NOME.cu_gradient, water.shift, load.N.q "
                    "e seismic.kh");
}

int VariableNamed(const ProbabilityKeys& keys, const std::string& name, const std::string& place) {
  for (std::size_t i = 0; i < keys.variables.size(); ++i)
    if (keys.variables[i].name == name) return static_cast<int>(i);
  Refuse(place, "[[correlation]]: \"" + name + "\" non e' una variabile di [[random]]");
}

}  // namespace

bool HoldsProbability(const toml::table& root) {
  return root.contains("probability") || root.contains("random") || root.contains("correlation");
}

ProbabilityDraft ReadProbabilityTables(const toml::table& root, const std::string& name) {
  return TablesReader(root, name).Read();
}

ProbabilityKeys ResolveProbability(const ProbabilityDraft& draft, const section::Model& model,
                                   const std::string& name) {
  (void)name;
  ProbabilityKeys keys = draft.keys;
  for (const RandomDraft& random : draft.randoms) {
    for (const probability::RandomVariable& other : keys.variables)
      if (other.name == random.variable)
        Refuse(random.variablePlace, random.variable + ": variabile gia' data");
    probability::RandomVariable variable;
    variable.name = random.variable;
    variable.target = TargetOf(random, model);
    probability::Distribution& distribution = variable.distribution;
    distribution.kind = random.kind;
    distribution.mean = random.mean.value_or(probability::CaseValue(model, variable.target));
    if (random.sd) distribution.sd = *random.sd;
    if (random.cov) {
      if (!(*random.cov >= 0)) Refuse(random.tablePlace, "cov: non puo' essere negativo");
      distribution.sd = *random.cov * std::abs(distribution.mean);
    }
    distribution.min = random.min;
    distribution.max = random.max;
    distribution.mode = random.mode.value_or(0);
    if (const std::string_view fault = probability::DistributionFault(distribution); !fault.empty())
      Refuse(random.tablePlace, random.variable + ": " + std::string(fault));
    keys.variables.push_back(variable);
  }
  for (const CorrelationDraft& pair : draft.correlations) {
    const int first = VariableNamed(keys, pair.first, pair.place);
    const int second = VariableNamed(keys, pair.second, pair.place);
    keys.correlations.push_back({first, second, pair.rho});
  }
  probability::SampleDesign design;
  for (const probability::RandomVariable& variable : keys.variables)
    design.variables.push_back(variable.distribution);
  design.correlations = keys.correlations;
  if (const std::string fault = probability::CorrelationFault(design); !fault.empty())
    Refuse(draft.correlations.empty() ? draft.randoms.front().tablePlace
                                      : draft.correlations.back().place,
           "[[correlation]]: " + fault);
  return keys;
}

const char* const kProbabilityKeys = R"(Chiavi di [probability]:
  samples = 1000        campioni dell'analisi (1 a 1000000)
  seed = 1              seme: stesso caso e stesso seme, stessi campioni
  sampling = "monte-carlo"   o "latin-hypercube"
  mode = "surface"      "surface": sulla superficie critica deterministica (le [[surface]]
                        date, o quella trovata dalla ricerca di [search]); "search": una
                        ricerca su ogni campione
  method = "bishop"     metodo del k; se manca, quello della ricerca (Bishop per i cerchi,
                        Spencer per le superfici non circolari)
  below = [1.3]         valori di k di cui dare P(k < valore), oltre a 1
  grid = 12             punti della griglia dei cerchi di ogni campione (mode = "search")
Ogni [[random]] (una per variabile):
  variable = "soil.argilla.cu"   soil.NOME.gamma, .c, .phi, .cu, .cu_gradient (aumento di
                        cu per metro di profondita'); water.shift (m, tutta la linea di
                        falda in alto o in basso); load.N.q (il carico N, da 1);
                        seismic.kh
  distribution = "normal"   "normal", "lognormal" (mean e sd o cov; troncate a min e max
                        se dati), "uniform" (min, max), "triangular" (min, mode, max)
  mean = 40             la media; il valore del caso se manca
  sd = 8                o cov = 0.2
Ogni [[correlation]]:
  variables = ["soil.limo.c", "soil.limo.phi"]
  rho = -0.5            correlazione fra -1 e 1 esclusi (dei punteggi normali)
)";

}  // namespace morv
