#include "results/probability_results.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>

#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace probability;
using Json = nlohmann::ordered_json;

Json Optional(const std::optional<double>& value) {
  return value && std::isfinite(*value) ? Json(*value) : Json(nullptr);
}

Json SurfaceJson(const section::Surface& surface) {
  if (const section::Circle* circle = std::get_if<section::Circle>(&surface))
    return {
        {"circle", {{"centre", {circle->centre.x, circle->centre.z}}, {"radius", circle->radius}}}};
  Json points = Json::array();
  for (const section::Point& p : std::get<section::PolylineSurface>(surface).points)
    points.push_back({p.x, p.z});
  return {{"polyline", {{"points", points}}}};
}

Json DistributionJson(const Distribution& d) {
  Json json;
  json["distribution"] = std::string(DistributionKey(d.kind));
  if (d.kind == DistributionKind::Normal || d.kind == DistributionKind::Lognormal) {
    json["mean"] = d.mean;
    json["sd"] = d.sd;
  }
  if (d.min) json["min"] = *d.min;
  if (d.kind == DistributionKind::Triangular) json["mode"] = d.mode;
  if (d.max) json["max"] = *d.max;
  return json;
}

// The figures that depend on the samples alone: a join of blocks computes them again over
// all the samples, with the same function as a single run.
void PutStatistics(const ProbabilityStatistics& s, Json& json) {
  json["evaluated"] = s.samples;
  json["with_k"] = s.withK;
  json["failed"] = s.failed;
  const bool any = s.withK > 0;
  json["k_mean"] = any ? Json(s.kMean) : Json(nullptr);
  json["k_sd"] = any ? Json(s.kSd) : Json(nullptr);
  json["k_mean_error"] = any ? Json(s.kMeanError) : Json(nullptr);
  json["k_min"] = any ? Json(s.kMin) : Json(nullptr);
  json["k_max"] = any ? Json(s.kMax) : Json(nullptr);
  json["pf"] = any ? Json(s.pf) : Json(nullptr);
  json["pf_error"] = any ? Json(s.pfError) : Json(nullptr);
  Json below = Json::array();
  for (const BelowValue& value : s.below) below.push_back({{"k", value.k}, {"p", value.p}});
  json["below"] = below;
  json["beta_normal"] = Optional(s.betaNormal);
  json["beta_lognormal"] = Optional(s.betaLognormal);
  json["pf_normal"] = Optional(s.pfNormal);
  json["pf_lognormal"] = Optional(s.pfLognormal);
  Json outcomes = Json::object();
  for (const EndingCount& ending : s.endings) outcomes[ending.key] = ending.count;
  json["outcomes"] = outcomes;
  Json convergence = Json::array();
  for (const ConvergencePoint& point : s.convergence)
    convergence.push_back({{"samples", point.samples},
                           {"with_k", point.withK},
                           {"k_mean", point.withK > 0 ? Json(point.kMean) : Json(nullptr)},
                           {"pf", point.withK > 0 ? Json(point.pf) : Json(nullptr)},
                           {"beta_normal", Optional(point.betaNormal)},
                           {"beta_lognormal", Optional(point.betaLognormal)}});
  json["convergence"] = convergence;
}

// The keys of the statistics, which a join replaces.
const char* const kStatisticsKeys[] = {
    "evaluated",      "with_k",    "failed",       "k_mean",   "k_sd",       "k_mean_error",
    "k_min",          "k_max",     "pf",           "pf_error", "below",      "beta_normal",
    "beta_lognormal", "pf_normal", "pf_lognormal", "outcomes", "convergence"};

Json FosmJson(const ProbabilityOutcome& outcome) {
  const FosmEstimate& fosm = outcome.fosm;
  Json terms = Json::array();
  for (std::size_t i = 0; i < fosm.terms.size(); ++i) {
    const FosmTerm& term = fosm.terms[i];
    terms.push_back({{"variable", outcome.problem.variables[i].name},
                     {"low", term.low},
                     {"high", term.high},
                     {"k_low", Optional(term.kLow)},
                     {"k_high", Optional(term.kHigh)},
                     {"share", term.share}});
  }
  return {{"k", Optional(fosm.k)},
          {"k_sd", Optional(fosm.sd)},
          {"beta_normal", Optional(fosm.betaNormal)},
          {"beta_lognormal", Optional(fosm.betaLognormal)},
          {"terms", terms}};
}

Json SensitivityJson(const ProbabilityOutcome& outcome) {
  Json list = Json::array();
  for (const Sensitivity& s : outcome.sensitivities)
    list.push_back({{"variable", outcome.problem.variables[s.variable].name},
                    {"p10", s.low},
                    {"p90", s.high},
                    {"k_p10", Optional(s.kLow)},
                    {"k_p90", Optional(s.kHigh)}});
  return list;
}

// The samples themselves, which a join puts end to end: the k of each (null without one) and
// how each sample without a k ended.
void PutSamples(const ProbabilityOutcome& outcome, Json& json) {
  if (outcome.problem.mode == Mode::Search) {
    Json failed = Json::array();
    for (const auto& [sample, surface] : outcome.failed) {
      Json item = SurfaceJson(surface);
      item["sample"] = sample;
      failed.push_back(item);
    }
    json["failed_surfaces"] = failed;
  }
  Json ks = Json::array();
  Json endings = Json::array();
  for (std::size_t i = 0; i < outcome.samples.size(); ++i) {
    const SampleResult& result = outcome.samples[i];
    if (result.ending == SampleEnding::Found) {
      ks.push_back(result.k);
    } else {
      ks.push_back(nullptr);
      endings.push_back({outcome.first + i, EndingKey(result.ending, result.refusal)});
    }
  }
  json["sample_k"] = ks;
  json["sample_endings"] = endings;
}

std::string ProbabilityNumber(double p) {
  if (p == 0) return "0";
  if (p >= 0.001) return FixedText(p, 4);
  char text[32];
  std::snprintf(text, sizeof text, "%.2e", p);
  return text;
}

std::string OptionalText(const std::optional<double>& value, int decimals) {
  return value ? FixedText(*value, decimals) : "--";
}

std::string SurfaceText(const section::Surface& surface) {
  if (const section::Circle* circle = std::get_if<section::Circle>(&surface))
    return "cerchio di centro (" + FixedText(circle->centre.x, 2) + ", " +
           FixedText(circle->centre.z, 2) + ") m e raggio " + FixedText(circle->radius, 2) + " m";
  std::string text = "superficie non circolare per";
  for (const section::Point& p : std::get<section::PolylineSurface>(surface).points)
    text += " (" + FixedText(p.x, 2) + ", " + FixedText(p.z, 2) + ")";
  return text;
}

std::string DistributionText(const Distribution& d) {
  std::string text;
  switch (d.kind) {
    case DistributionKind::Normal:
    case DistributionKind::Lognormal:
      text = std::string(d.kind == DistributionKind::Normal ? "normale" : "lognormale") +
             ", media " + FixedText(d.mean, 4) + ", dev. st. " + FixedText(d.sd, 4);
      if (d.Truncated())
        text += ", troncata a [" + (d.min ? FixedText(*d.min, 4) : std::string("-inf")) + ", " +
                (d.max ? FixedText(*d.max, 4) : std::string("+inf")) +
                "] (media e dev. st. della distribuzione non troncata)";
      return text;
    case DistributionKind::Uniform:
      return "uniforme fra " + FixedText(*d.min, 4) + " e " + FixedText(*d.max, 4);
    case DistributionKind::Triangular:
      return "triangolare fra " + FixedText(*d.min, 4) + " e " + FixedText(*d.max, 4) + ", moda " +
             FixedText(d.mode, 4);
  }
  return text;
}

// A sample's ending from its key, for the join of blocks.
std::optional<SampleResult> EndingFromKey(const std::string& key) {
  SampleResult result;
  if (key == "invalid-sample") {
    result.ending = SampleEnding::Invalid;
    return result;
  }
  if (key == "no-admissible-surface") {
    result.ending = SampleEnding::NoSurface;
    return result;
  }
  for (std::size_t i = 1; i < section::kRefusalCount; ++i)
    if (key == section::RefusalKey(static_cast<section::Refusal>(i))) {
      result.ending = SampleEnding::Refused;
      result.refusal = static_cast<section::Refusal>(i);
      return result;
    }
  return std::nullopt;
}

}  // namespace

std::string CaseDigest(const std::string& text) {
  // FNV-1a over the bytes: enough to tell one case's blocks from another's.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const unsigned char byte : text) hash = (hash ^ byte) * 0x100000001b3ULL;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::string ProbabilityJson(const SectionSearchCase& found, const ProbabilityOutcome& outcome,
                            const std::string& digest) {
  const ProbabilityCase& problem = outcome.problem;
  Json json;
  json["kind"] = "probability";
  json["case_digest"] = digest;
  json["block"] = {{"index", outcome.block.index},
                   {"count", outcome.block.count},
                   {"first", outcome.first},
                   {"samples", outcome.samples.size()}};
  json["samples"] = problem.samples;
  json["sampling"] = std::string(SamplingKey(problem.sampling));
  json["seed"] = problem.seed;
  json["mode"] = std::string(ModeKey(problem.mode));
  json["method"] = std::string(section::MethodKey(outcome.deterministic.method));
  json["slices"] = found.section.slices;
  Json deterministic = SurfaceJson(outcome.deterministic.surface);
  deterministic["k"] = outcome.deterministic.k;
  json["deterministic"] = deterministic;
  Json variables = Json::array();
  for (const RandomVariable& variable : problem.variables) {
    Json item = {{"name", variable.name}};
    item.update(DistributionJson(variable.distribution));
    variables.push_back(item);
  }
  json["variables"] = variables;
  Json correlations = Json::array();
  for (const Correlation& pair : problem.correlations)
    correlations.push_back(
        {{"variables", {problem.variables[pair.first].name, problem.variables[pair.second].name}},
         {"rho", pair.rho}});
  json["correlations"] = correlations;
  PutStatistics(outcome.statistics, json);
  json["fosm"] = FosmJson(outcome);
  json["sensitivity"] = SensitivityJson(outcome);
  PutSamples(outcome, json);
  return json.dump(2) + "\n";
}

std::string ProbabilityText(const SectionSearchCase& found, const ProbabilityOutcome& outcome) {
  const ProbabilityCase& problem = outcome.problem;
  const ProbabilityStatistics& s = outcome.statistics;
  std::string text = "Analisi probabilistica: " +
                     std::string(problem.sampling == Sampling::LatinHypercube ? "ipercubo latino"
                                                                              : "Monte Carlo") +
                     ", " + std::to_string(problem.samples) + " campioni, seme " +
                     std::to_string(problem.seed);
  if (outcome.block.count > 1)
    text += "; blocco " + std::to_string(outcome.block.index) + " di " +
            std::to_string(outcome.block.count) + " (campioni da " +
            std::to_string(outcome.first + 1) + " a " +
            std::to_string(outcome.first + outcome.samples.size()) + ")";
  text += "\n";
  text += problem.mode == Mode::Surface
              ? "  su una superficie fissa: la critica con i valori del caso\n"
              : "  con una ricerca su ogni campione (griglia di " +
                    std::to_string(problem.search.sampleGrid) + " x " +
                    std::to_string(problem.search.sampleGrid) + " centri e " +
                    std::to_string(problem.search.sampleGrid) +
                    " livelli, raffinata); k il minimo delle superfici critiche del campione\n";
  text += "  " + SurfaceText(outcome.deterministic.surface) + "\n  metodo " +
          std::string(section::MethodTitle(outcome.deterministic.method)) + ", " +
          std::to_string(found.section.slices) +
          " strisce; k con i valori del caso = " + FixedText(outcome.deterministic.k, 3) +
          "\n\nVariabili aleatorie:\n";
  for (const RandomVariable& variable : problem.variables)
    text += "  " + variable.name + ": " + DistributionText(variable.distribution) + "\n";
  for (const Correlation& pair : problem.correlations)
    text += "  correlazione fra " + problem.variables[pair.first].name + " e " +
            problem.variables[pair.second].name + ": rho = " + FixedText(pair.rho, 3) + "\n";
  text += "\nCampioni: " + std::to_string(s.samples) + ", con k " + std::to_string(s.withK);
  for (const EndingCount& ending : s.endings)
    if (ending.key != "k") text += "; senza k (" + ending.key + ") " + std::to_string(ending.count);
  text += "\n";
  if (s.withK == 0) {
    text += "  nessun campione ha dato un k: nessuna stima\n";
    return text;
  }
  if (s.withK < s.samples)
    text += "  i campioni senza k non entrano nelle stime: Pf e' la frazione dei campioni con k\n";
  text += "  k medio " + FixedText(s.kMean, 3) + " (errore standard " + FixedText(s.kMeanError, 4) +
          "), deviazione standard " + FixedText(s.kSd, 3) + ", da " + FixedText(s.kMin, 3) + " a " +
          FixedText(s.kMax, 3) + "\n";
  text += "  Pf = P(k < 1) = " + ProbabilityNumber(s.pf) + " (errore standard " +
          ProbabilityNumber(s.pfError) + "; " + std::to_string(s.failed) + " campioni)\n";
  for (const BelowValue& below : s.below)
    text += "  P(k < " + FixedText(below.k, 2) + ") = " + ProbabilityNumber(below.p) + "\n";
  if (s.betaNormal)
    text += "  indice di affidabilita' beta, k normale: " + FixedText(*s.betaNormal, 3) +
            " (Pf = " + ProbabilityNumber(*s.pfNormal) + ")\n";
  if (s.betaLognormal)
    text += "  indice di affidabilita' beta, k lognormale: " + FixedText(*s.betaLognormal, 3) +
            " (Pf = " + ProbabilityNumber(*s.pfLognormal) + ")\n";
  if (!s.betaNormal) text += "  k non varia fra i campioni: beta non ha un valore finito\n";
  text += "\nStima del primo ordine (serie di Taylor, derivate fra media - sd e media + sd):\n";
  const FosmEstimate& fosm = outcome.fosm;
  if (!fosm.k || !fosm.sd) {
    text += "  non disponibile: il k non e' stato trovato per tutti i valori necessari\n";
  } else {
    text += "  k " + FixedText(*fosm.k, 3) + ", deviazione standard " + FixedText(*fosm.sd, 3) +
            ", beta normale " + OptionalText(fosm.betaNormal, 3) + ", beta lognormale " +
            OptionalText(fosm.betaLognormal, 3) + "\n";
    for (std::size_t i = 0; i < fosm.terms.size(); ++i)
      text += "    " + problem.variables[i].name + ": " + FixedText(100 * fosm.terms[i].share, 1) +
              "% della varianza\n";
  }
  text += "\nSensibilita' (k con la variabile al 10o e al 90o percentile, le altre alla media):\n";
  for (const Sensitivity& sensitivity : outcome.sensitivities)
    text += "  " + problem.variables[sensitivity.variable].name + ": k " +
            OptionalText(sensitivity.kLow, 3) + " a " + FixedText(sensitivity.low, 3) + ", " +
            OptionalText(sensitivity.kHigh, 3) + " a " + FixedText(sensitivity.high, 3) + "\n";
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", outcome.seconds);
  text += "\nTempo: " + std::string(seconds) + " s\n";
  return text;
}

std::optional<std::string> MergeProbabilityBlocks(const std::vector<BlockFile>& blocks,
                                                  std::string& why) {
  std::map<std::uint64_t, Json> byIndex;
  std::optional<Json> first;
  std::uint64_t count = 0;
  for (const BlockFile& block : blocks) {
    Json json;
    try {
      json = Json::parse(block.text);
    } catch (const nlohmann::json::exception&) {
      why = block.name + ": non e' un JSON valido";
      return std::nullopt;
    }
    try {
      if (json.value("kind", "") != "probability") {
        why = block.name + ": non e' il JSON di morv probability --json";
        return std::nullopt;
      }
      const std::uint64_t index = json.at("block").at("index").get<std::uint64_t>();
      const std::uint64_t blockCount = json.at("block").at("count").get<std::uint64_t>();
      if (first) {
        for (const char* key :
             {"case_digest", "samples", "sampling", "seed", "mode", "method", "slices",
              "deterministic", "variables", "correlations", "fosm", "sensitivity"})
          if (json.at(key) != first->at(key)) {
            why = block.name + ": blocco di un'altra analisi (" + key + " diverso)";
            return std::nullopt;
          }
      } else {
        first = json;
        count = blockCount;
      }
      if (blockCount != count || index < 1 || index > count) {
        why = block.name + ": blocco " + std::to_string(index) + " di " +
              std::to_string(blockCount) + ", gli altri sono di " + std::to_string(count);
        return std::nullopt;
      }
      if (!byIndex.emplace(index, json).second) {
        why = block.name + ": il blocco " + std::to_string(index) + " e' gia' dato";
        return std::nullopt;
      }
    } catch (const nlohmann::json::exception&) {
      why = block.name + ": mancano i campi di un blocco di morv probability";
      return std::nullopt;
    }
  }
  if (!first) {
    why = "nessun blocco da unire";
    return std::nullopt;
  }
  if (byIndex.size() != count) {
    std::string missing;
    for (std::uint64_t index = 1; index <= count; ++index)
      if (!byIndex.contains(index))
        missing += (missing.empty() ? "" : ", ") + std::to_string(index);
    why = "mancano i blocchi " + missing + " di " + std::to_string(count);
    return std::nullopt;
  }
  Json merged = *first;
  std::vector<SampleResult> samples;
  Json ks = Json::array(), endings = Json::array(), failed = Json::array();
  std::vector<double> below;
  try {
    for (const Json& value : first->at("below")) below.push_back(value.at("k").get<double>());
    const std::uint64_t total = first->at("samples").get<std::uint64_t>();
    for (const auto& [index, json] : byIndex) {
      const ProbabilityBlock block{index, count};
      const std::uint64_t start = block.First(total), size = block.End(total) - start;
      if (json.at("block").at("first") != start || json.at("sample_k").size() != size) {
        why = "il blocco " + std::to_string(index) + " non ha i campioni del suo posto";
        return std::nullopt;
      }
      std::map<std::uint64_t, std::string> blockEndings;
      for (const Json& ending : json.at("sample_endings")) {
        blockEndings[ending.at(0).get<std::uint64_t>()] = ending.at(1).get<std::string>();
        endings.push_back(ending);
      }
      for (std::uint64_t i = 0; i < size; ++i) {
        const Json& k = json.at("sample_k").at(i);
        ks.push_back(k);
        if (!k.is_null()) {
          SampleResult result;
          result.k = k.get<double>();
          samples.push_back(result);
          continue;
        }
        const auto ending = blockEndings.find(start + i);
        const std::optional<SampleResult> result =
            ending == blockEndings.end() ? std::nullopt : EndingFromKey(ending->second);
        if (!result) {
          why = "il blocco " + std::to_string(index) + " non dice come e' finito il campione " +
                std::to_string(start + i + 1);
          return std::nullopt;
        }
        samples.push_back(*result);
      }
      if (json.contains("failed_surfaces"))
        for (const Json& surface : json.at("failed_surfaces")) failed.push_back(surface);
    }
  } catch (const nlohmann::json::exception&) {
    why = "i campioni dei blocchi non si leggono";
    return std::nullopt;
  }
  merged["block"] = {{"index", 1}, {"count", 1}, {"first", 0}, {"samples", samples.size()}};
  Json statistics;
  PutStatistics(Summarise(samples, below), statistics);
  for (const char* key : kStatisticsKeys) merged[key] = statistics[key];
  if (merged.contains("failed_surfaces")) merged["failed_surfaces"] = failed;
  merged["sample_k"] = ks;
  merged["sample_endings"] = endings;
  return merged.dump(2) + "\n";
}

}  // namespace morv
