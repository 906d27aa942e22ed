#include "results/section_search_results.h"

#include "results/check_results.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "analysis/case_warnings.h"
#include "case/project_table.h"
#include "results/case_warning_text.h"
#include "results/check_results.h"
#include "results/refusal_text.h"
#include "results/result_json.h"
#include "results/slice_warning_text.h"
#include "results/surface_details.h"
#include "results/verification_text.h"
#include "text/fixed_text.h"

namespace morv {

namespace {

using namespace section;
using Json = nlohmann::ordered_json;

std::string Padded(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PaddedRight(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string Verdict(double k, double required) {
  return k >= required ? "sufficiente" : "insufficiente";
}

std::string SurfaceText(const Surface& surface, const SlicedSurface& sliced,
                        const Model* model = nullptr) {
  std::string text;
  if (const Circle* circle = std::get_if<Circle>(&surface)) {
    text = "centro (" + FixedText(circle->centre.x, 3) + ", " + FixedText(circle->centre.z, 3) +
           ") m, raggio " + FixedText(circle->radius, 3) + " m";
  } else {
    text = "vertici (x, z) in m:";
    for (const Point& p : std::get<PolylineSurface>(surface).points)
      text += " (" + FixedText(p.x, 2) + ", " + FixedText(p.z, 2) + ")";
  }
  text += "\n    incontra il terreno a x = " + FixedText(sliced.xEntry, 2) + " e " +
          FixedText(sliced.xExit, 2) + " m; " + std::to_string(sliced.slices.size()) + " strisce";
  if (const std::string crack = model ? CrackText(sliced, *model) : ""; !crack.empty())
    text += "\n    " + crack;
  return text;
}

std::string MethodTable(const CriticalSurface& critical, double required) {
  std::string text =
      "    metodo                                      k  verifica       iterazioni  avvisi\n";
  for (const MethodResult& result : critical.methods) {
    const std::string warnings = SliceWarningSummary(result);
    text += "    " + PaddedRight(ResultTitle(result), 38) +
            Padded(result.k ? FixedText(*result.k, 3) : "--", 7) + "  " +
            PaddedRight(result.k ? Verdict(*result.k, required) : "non trovato", 15) +
            Padded(std::to_string(result.iterations), 10) + "  " + warnings + "\n";
    if (result.momentCentre && std::holds_alternative<PolylineSurface>(critical.surface))
      text += "      (momenti attorno a (" + FixedText(result.momentCentre->x, 2) + ", " +
              FixedText(result.momentCentre->z, 2) +
              "), centro del cerchio per gli estremi e il "
              "punto piu' basso)\n";
    if (const std::string janbu = JanbuText(result); !janbu.empty())
      text += "      (" + janbu + ")\n";
  }
  return text;
}

// The face of a section with two, as the case names it.
std::string FaceTitle(int facing) {
  return facing > 0 ? "Versante che scende verso +x (face = \"right\")"
                    : "Versante che scende verso -x (face = \"left\")";
}

// A surficial critical surface named as such, with the least k of the deeper ones.
std::string SurficialText(const KindSearch& kind) {
  const DeeperSurface& deeper = *kind.deeper;
  std::string text = "  ATTENZIONE: scivolamento superficiale, profondita' massima della massa " +
                     FixedText(kind.greatestDepth, 2) +
                     " m, meno di un decimo dell'altezza del pendio; ";
  if (!deeper.k)
    return text + "nessuna superficie ammissibile profonda almeno " + FixedText(deeper.depth, 2) +
           " m\n";
  return text + "k minimo delle superfici profonde almeno " + FixedText(deeper.depth, 2) +
         " m: " + FixedText(*deeper.k, 3) + "\n";
}

std::string KindText(const char* title, const KindSearch& kind, const SectionSearchCase& found) {
  std::string text = std::string(title);
  if (!kind.refusal.empty()) return text + ": " + kind.refusal + "\n\n";
  const char* ordered = kind.map ? ", ordinati" : ", ordinate";
  text += kind.rankedByDialogue
              ? std::string(ordered) + " con il k del metodo generale del dialogo (1988):\n"
              : std::string(ordered) + " con il metodo " +
                    MethodTitle(kind.method, found.section.model.fx) + ":\n";
  if (kind.map) {
    const CircleGrid& g = kind.map->grid;
    text += "  griglia di " + std::to_string(g.xCount) + " x " + std::to_string(g.zCount) +
            " centri, x da " + FixedText(g.x.low, 2) + " a " + FixedText(g.x.high, 2) +
            " m, z da " + FixedText(g.z.low, 2) + " a " + FixedText(g.z.high, 2) + " m; " +
            std::to_string(g.levelCount) + " livelli di tangenza da " + FixedText(g.levels.low, 2) +
            " a " + FixedText(g.levels.high, 2) + " m; raffinata finche' k varia meno di 0.0001\n";
  } else if (!kind.optimiser.empty()) {
    text += "  " + std::to_string(found.search.vertices) + " vertici, seme " +
            std::to_string(found.search.seed) + "; " + kind.optimiser + "\n";
    text += "  " + PolylineRulesText(found.search.rules) + "\n";
    text += "  avvisi delle superfici ammissibili: " + WarnedSurfacesText(kind.warnings) + "\n";
  }
  text += "  superfici valutate: " + std::to_string(kind.evaluated) +
          ", ammissibili: " + std::to_string(kind.admissible) + "\n";
  if (!kind.critical)
    return text + "  nessuna superficie ammissibile nei limiti dati (" +
           TriedSurfacesText(kind.counts, kind.map.has_value()) + ")\n\n";
  const CriticalSurface& critical = *kind.critical;
  text += "  superficie critica: " +
          SurfaceText(critical.surface, critical.sliced, &found.section.model) + "\n";
  text += SupportsText(found.section.model, critical.sliced, "  ");
  text += MethodTable(critical, found.section.required);
  for (const std::string& edge : critical.edges)
    text += "  ATTENZIONE: " + edge + ": la superficie critica vera puo' stare oltre.\n";
  if (kind.deeper) text += SurficialText(kind);
  if (std::holds_alternative<PolylineSurface>(critical.surface)) {
    if (critical.dialogue && critical.dialogue->k) {
      text += "  metodo generale del dialogo (1988), " +
              std::to_string(critical.dialogue->sections.size()) +
              " sezioni: k = " + critical.dialogue->kText +
              " (C = kh, senza kv, il carico tutto motore: non si confronta con i metodi sopra)\n";
    } else if (critical.dialogue) {
      text += "  metodo generale del dialogo (1988): k non trovato (" +
              (critical.dialogue->failure.empty() ? std::string("l'iterazione non si ferma")
                                                  : critical.dialogue->failure) +
              ")\n";
    } else {
      text +=
          "  metodo generale del dialogo (1988): non applicabile, " + critical.noDialogue + "\n";
    }
  }
  if (kind.lowest.size() > 1) {
    text += "  k delle " + std::to_string(kind.lowest.size()) + " superfici distinte piu' basse:";
    for (const FoundSurface& surface : kind.lowest) text += " " + FixedText(surface.k, 3);
    text += "\n";
  }
  return text + "\n";
}

// The k of a kind's critical surface as its ranking gave it; a ranking by the dialogue's k
// leaves the engine's method to give the k that is verified.
std::optional<double> RankingK(const KindSearch& kind) {
  if (!kind.critical) return std::nullopt;
  if (!kind.rankedByDialogue) return kind.lowest.front().k;
  for (const MethodResult& result : kind.critical->methods)
    if (result.method == kind.method) return result.k;
  return std::nullopt;
}

std::string DesignSurfacesText(const SectionSearchOutcome& outcome, bool circles) {
  std::string text;
  for (const DesignSearch& search : outcome.design) {
    const KindSearch& kind = circles ? search.circles : search.polylines;
    text += "    superficie critica di progetto, " +
            std::string(design::CombinationTitle(search.combination.kind)) + ": ";
    if (!kind.critical) {
      text += "nessuna superficie ammissibile (" + TriedSurfacesText(kind.counts, circles) + ")\n";
      continue;
    }
    std::string surface = SurfaceText(kind.critical->surface, kind.critical->sliced);
    for (std::size_t at = surface.find('\n'); at != std::string::npos;
         at = surface.find('\n', at + 1))
      surface.insert(at + 1, "  ");
    text += surface;
    text += "\n";
    if (kind.critical)
      for (const std::string& edge : kind.critical->edges)
        text += "      ATTENZIONE: " + edge + ": la superficie critica vera puo' stare oltre.\n";
  }
  return text;
}

std::string RangeText(const Range& range, bool given) {
  return "x da " + FixedText(range.low, 2) + " a " + FixedText(range.high, 2) + " m" +
         (given ? "" : " (tutta la sezione)");
}

Json CriticalJson(const KindSearch& kind, const SectionCase& found) {
  const CriticalSurface& critical = *kind.critical;
  Json json = {{"surface", SurfaceJson(critical.surface)}};
  json["entry"] = critical.sliced.xEntry;
  json["exit"] = critical.sliced.xExit;
  if (critical.sliced.cracked) json["tension_crack"] = CrackJson(critical.sliced, found.model);
  json["ranked_by"] = kind.rankedByDialogue ? "dialogue" : std::string(MethodKey(kind.method));
  json["k"] = kind.lowest.front().k;
  Json methods = Json::array();
  for (const MethodResult& result : critical.methods)
    methods.push_back(
        MethodJson(found.model, critical.sliced, result, found.slices, found.required));
  json["methods"] = methods;
  json["edges"] = critical.edges;
  json["greatest_depth"] = kind.greatestDepth;
  if (kind.deeper) {
    Json deeper = {{"depth", kind.deeper->depth},
                   {"k", kind.deeper->k ? Json(*kind.deeper->k) : Json(nullptr)}};
    if (kind.deeper->surface) deeper["surface"] = SurfaceJson(*kind.deeper->surface);
    json["deeper"] = deeper;
  }
  if (std::holds_alternative<PolylineSurface>(critical.surface)) {
    if (critical.dialogue && critical.dialogue->k)
      // The number of the text the results screen shows, not the float's binary expansion.
      json["dialogue"] = {{"k", std::stod(critical.dialogue->kText)},
                          {"k_text", critical.dialogue->kText},
                          {"sections", critical.dialogue->sections.size()}};
    else
      json["dialogue"] = nullptr;
  }
  return json;
}

}  // namespace

std::optional<VerificationOutcome> SearchVerification(const SectionSearchCase& found,
                                                      const SectionSearchOutcome& outcome,
                                                      bool circles) {
  if (!found.section.verification) return std::nullopt;
  const KindSearch& kind = circles ? outcome.circles : outcome.polylines;
  if (!kind.asked || !kind.refusal.empty()) return std::nullopt;
  VerificationOutcome verification;
  verification.request = found.section.verification->request;
  verification.methodKey = std::string(MethodKey(kind.method));
  verification.methodTitle = MethodTitle(kind.method, found.section.model.fx) + ", " +
                             std::to_string(found.section.slices) + " strisce, il metodo che " +
                             (circles ? "ordina i cerchi" : "ordina le superfici non circolari");
  verification.kCharacteristic = RankingK(kind);
  for (const DesignSearch& search : outcome.design) {
    const KindSearch& designKind = circles ? search.circles : search.polylines;
    CombinationOutcome entry;
    entry.combination = search.combination;
    entry.kDesign = RankingK(designKind);
    if (designKind.critical) {
      entry.methods = designKind.critical->methods;
      entry.surface = designKind.critical->surface;
    }
    verification.combinations.push_back(std::move(entry));
  }
  return verification;
}

std::vector<FaceVerification> SearchVerifications(const SectionSearchCase& found,
                                                  const SectionSearchOutcome& outcome) {
  std::vector<FaceVerification> verifications;
  // The other face, where both were searched, is verified as the first is: its kinds in
  // place of the first face's, with its own design searches.
  std::optional<SectionSearchOutcome> other;
  if (outcome.otherFace) {
    other = outcome;
    other->circles = outcome.otherFace->circles;
    other->polylines = outcome.otherFace->polylines;
    other->design = outcome.otherFace->design;
    other->limits.facing = outcome.otherFace->facing;
  }
  const SectionSearchOutcome* otherFace = other ? &*other : nullptr;
  for (const SectionSearchOutcome* face : {&outcome, otherFace}) {
    if (face == nullptr) continue;
    const std::string side = !outcome.otherFace        ? ""
                             : face->limits.facing > 0 ? ", faccia verso destra"
                                                       : ", faccia verso sinistra";
    const std::string key = !outcome.otherFace ? "" : face->limits.facing > 0 ? "-right" : "-left";
    for (const bool circles : {true, false}) {
      std::optional<VerificationOutcome> verification = SearchVerification(found, *face, circles);
      if (!verification) continue;
      verifications.push_back({(circles ? "cerchi" : "superfici non circolari") + side,
                               (circles ? "circle" : "polyline") + key, circles, face == &outcome,
                               std::move(*verification)});
    }
  }
  return verifications;
}

DesignVerdict SearchDesignVerdict(const SectionSearchCase& found,
                                  const SectionSearchOutcome& outcome) {
  const std::vector<FaceVerification> verifications = SearchVerifications(found, outcome);
  std::vector<LabelledOutcome> labelled;
  for (const FaceVerification& v : verifications)
    labelled.push_back({v.surface, v.surfaceKey, &v.outcome});
  return SummariseVerdict(labelled);
}

std::vector<CaseWarning> SearchWarnings(const SectionSearchCase& found,
                                        const SectionSearchOutcome& outcome) {
  std::vector<Surface> critical, design;
  for (const KindSearch* kind : {&outcome.circles, &outcome.polylines})
    if (kind->critical) critical.push_back(kind->critical->surface);
  // The static combination's design critical surfaces, where the design check has one.
  if (!outcome.design.empty() && !IsSeismic(outcome.design.front().combination))
    for (const KindSearch* kind :
         {&outcome.design.front().circles, &outcome.design.front().polylines})
      if (kind->critical) design.push_back(kind->critical->surface);
  return AllWarnings(found.section, critical, design);
}

std::string SectionSearchText(const SectionSearchCase& found, const SectionSearchOutcome& outcome) {
  const SearchLimits& limits = outcome.limits;
  std::string text = "Ricerca della superficie critica";
  if (!found.section.model.description.empty()) text += ": " + found.section.model.description;
  text += "\n  estremo superiore: " + RangeText(limits.entry, limits.entryGiven) +
          "\n  estremo inferiore: " + RangeText(limits.exit, limits.exitGiven) +
          "\n  quota minima: " + FixedText(limits.lowest, 2) + " m" +
          (limits.lowestGiven         ? ""
           : found.section.model.base ? " (la base del modello)"
                                      : " (scelta dalla sezione)") +
          "\n  " + std::to_string(found.section.slices) + " strisce; unita' " +
          UnitsName(found.section.model.units) + "; k richiesto " +
          FixedText(found.section.required, 2) + "\n\n";
  if (found.section.verification)
    text += VerificationHeaderText(*found.section.verification, "", &found.section.model) + "\n";
  if (const std::string warnings = CaseWarningsText(SearchWarnings(found, outcome));
      !warnings.empty())
    text += warnings + "\n";
  if (outcome.otherFace)
    text +=
        FaceTitle(outcome.limits.facing) + ", il piu' sfavorevole, su cui poggia la verifica:\n\n";
  for (const bool circles : {true, false}) {
    const KindSearch& kind = circles ? outcome.circles : outcome.polylines;
    if (!kind.asked) continue;
    text += KindText(circles ? "Cerchi" : "Superfici non circolari", kind, found);
    const std::optional<VerificationOutcome> verification =
        SearchVerification(found, outcome, circles);
    if (!verification) continue;
    text += VerificationRowsText(*verification, "  ");
    text += DesignSurfacesText(outcome, circles) + "\n";
  }
  if (outcome.otherFace) {
    text += FaceTitle(outcome.otherFace->facing) + ":\n\n";
    for (const bool circles : {true, false}) {
      const KindSearch& kind = circles ? outcome.otherFace->circles : outcome.otherFace->polylines;
      if (kind.asked) text += KindText(circles ? "Cerchi" : "Superfici non circolari", kind, found);
    }
  }
  // The plain check: the least k of the ranking methods over both kinds.
  double least = INFINITY;
  for (const KindSearch* kind : {&outcome.circles, &outcome.polylines})
    if (kind->critical && !kind->rankedByDialogue) least = std::min(least, kind->lowest.front().k);
  if (std::isfinite(least))
    text +=
        std::string(found.section.verification ? "Verifica con il k richiesto (valori "
                                                 "caratteristici)"
                                               : "Verifica") +
        ": k minimo " + FixedText(least, 3) + (least >= found.section.required ? " >= " : " < ") +
        FixedText(found.section.required, 2) + ": " + Verdict(least, found.section.required) + "\n";
  if (found.section.verification)
    text += "\n" + DesignVerdictText(SearchDesignVerdict(found, outcome), "");
  text += "Tempo: " + FixedText(outcome.seconds, 2) + " s\n";
  return text;
}

namespace {

// The kinematic limits of the polylines; an end's angle given by its soil is null.
Json RulesJson(const PolylineRules& rules) {
  const auto angle = [](const std::optional<double>& given) {
    return given ? Json(*given) : Json(nullptr);
  };
  return {{"upper_angle", angle(rules.upperAngle)},
          {"lower_angle", angle(rules.lowerAngle)},
          {"greatest_turn", rules.greatestTurn},
          {"end_zone", rules.endZone}};
}

}  // namespace

std::string SectionSearchJson(const SectionSearchCase& found, const SectionSearchOutcome& outcome) {
  const Model& model = found.section.model;
  const SearchLimits& limits = outcome.limits;
  // The critical surfaces, the lowest and the counts of one face's kinds; the verification
  // only on the face the verdict rests on.
  const auto faceJson = [&](const KindSearch& circles, const KindSearch& polylines, bool verified,
                            Json& critical, Json& lowest, Json& counts) {
    const std::pair<const char*, const KindSearch*> kinds[] = {{"circle", &circles},
                                                               {"polyline", &polylines}};
    for (const auto& [name, kind] : kinds) {
      if (!kind->asked) continue;
      critical[name] = kind->critical ? CriticalJson(*kind, found.section) : Json(nullptr);
      if (kind->critical && verified) {
        const std::optional<VerificationOutcome> verification =
            SearchVerification(found, outcome, std::string(name) == "circle");
        if (verification) critical[name]["verification"] = VerificationJson(*verification);
      }
      Json list = Json::array();
      for (const FoundSurface& surface : kind->lowest) {
        Json item = {{"surface", SurfaceJson(surface.surface)}, {"k", surface.k}};
        list.push_back(item);
      }
      lowest[name] = list;
      counts[name] = {{"evaluated", kind->evaluated}, {"admissible", kind->admissible}};
      // Every reason of refusal with its count, so that a tool can tell why the surfaces
      // evaluated and the surfaces admissible differ.
      Json refused = Json::object();
      for (std::size_t index = 0; index < kRefusalCount; ++index) {
        const auto reason = static_cast<Refusal>(index);
        if (reason != Refusal::None) refused[RefusalKey(reason)] = kind->counts[reason];
      }
      counts[name]["refused"] = refused;
      if (!kind->map) {
        // The admissible polylines by the warnings they carry, every kind always present.
        Json warnings = Json::object();
        for (const WarningKind warning : kWarningKinds)
          warnings[std::string(WarningKey(warning))] = kind->warnings[warning];
        counts[name]["warnings"] = warnings;
      }
      if (!kind->refusal.empty()) counts[name]["refusal"] = kind->refusal;
    }
  };
  Json critical = Json::object(), lowest = Json::object(), counts = Json::object();
  faceJson(outcome.circles, outcome.polylines, true, critical, lowest, counts);
  Json json = {{"kind", "section"},
               {"units", UnitsName(model.units)},
               {"required", found.section.required},
               {"slices", found.section.slices},
               {"limits",
                {{"entry", {limits.entry.low, limits.entry.high}},
                 {"exit", {limits.exit.low, limits.exit.high}},
                 {"lowest", limits.lowest},
                 {"polyline_rules", RulesJson(limits.rules)}}},
               {"face", limits.facing > 0 ? "right" : "left"},
               {"critical", critical},
               {"lowest", lowest},
               {"counts", counts},
               {"seconds", outcome.seconds}};
  if (outcome.otherFace) {
    Json otherCritical = Json::object(), otherLowest = Json::object(), otherCounts = Json::object();
    faceJson(outcome.otherFace->circles, outcome.otherFace->polylines, false, otherCritical,
             otherLowest, otherCounts);
    json["other_face"] = {{"face", outcome.otherFace->facing > 0 ? "right" : "left"},
                          {"critical", otherCritical},
                          {"lowest", otherLowest},
                          {"counts", otherCounts}};
  }
  if (found.section.verification)
    json["design_verdict"] = DesignVerdictJson(SearchDesignVerdict(found, outcome));
  json["case_warnings"] = CaseWarningsJson(SearchWarnings(found, outcome));
  if (found.section.project) {
    Json project = Json::object();
    for (const auto& [key, text] : ProjectKeys(*found.section.project)) project[key] = text;
    json["project"] = project;
  }
  if (outcome.circles.map) {
    const CircleGrid& g = outcome.circles.map->grid;
    json["grid"] = {{"x", {g.x.low, g.x.high, g.xCount}},
                    {"z", {g.z.low, g.z.high, g.zCount}},
                    {"levels", {g.levels.low, g.levels.high, g.levelCount}}};
  }
  return json.dump(2) + "\n";
}

std::string NothingAdmissibleWhy(const SectionSearchOutcome& outcome) {
  std::string why;
  const std::pair<const char*, const KindSearch*> kinds[] = {
      {"cerchi", &outcome.circles}, {"superfici non circolari", &outcome.polylines}};
  for (const auto& [name, kind] : kinds) {
    if (!kind->asked) continue;
    why += why.empty() ? "" : "; ";
    const bool circles = kind == &outcome.circles;
    why += kind->refusal.empty()
               ? std::string(name) + ", " + TriedSurfacesText(kind->counts, circles)
               : kind->refusal;
  }
  return why.empty() ? "" : " (" + why + ")";
}

std::string CriticalSlicesCsv(const SectionSearchCase& found, const SectionSearchOutcome& outcome) {
  std::string text = SlicesCsvHeader();
  for (const KindSearch* kind : {&outcome.circles, &outcome.polylines}) {
    if (!kind->critical) continue;
    const CriticalSurface& critical = *kind->critical;
    for (const MethodResult& result : critical.methods)
      if (result.method == kind->method)
        text += SlicesCsvRows(found.section.model, critical.surface, critical.sliced, result);
  }
  return text;
}

}  // namespace morv
