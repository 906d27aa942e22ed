#include "design/partial_factors.h"

#include <iterator>

namespace morv::design {

namespace {

// The soil's parameters of the second combination: tan(phi') and c' over 1.25, cu over 1.4,
// the unit weight as it is. The NTC's M2 column and the recommended M2 set of the Eurocode's
// Annex A hold the same values.
constexpr MaterialFactors kM2{1.25, 1.25, 1.4, 1.0};

// The actions of the second combination: permanent structural loads as they are, the
// non-structural ones raised to 1.3 where they drive and lowered to 0.8 where they help,
// variable loads raised to 1.3 where they drive and left out where they help.
constexpr ActionFactors kNtcA2{1.0, 1.0, 1.3, 0.8, 1.3, 0.0};
// The Eurocode knows no non-structural permanent loads apart: every permanent load is
// taken as it is, and variable loads as in the NTC.
constexpr ActionFactors kEc7A2{1.0, 1.0, 1.0, 1.0, 1.3, 0.0};

}  // namespace

FactorSet StaticFactors(Standard standard, Work work) {
  switch (standard) {
    case Standard::None:
      return FactorSet{};
    case Standard::NTC2018:
      if (work == Work::NaturalSlope) {
        return FactorSet{.standard = standard,
                         .combination = "valori caratteristici",
                         .material = {},
                         .materialClause = "NTC 2018, 6.3.4",
                         .actions = {},
                         .actionClause = "NTC 2018, 6.3.4",
                         .gammaR = 1,
                         .resistanceClause = "NTC 2018, 6.3.4: margine del progettista",
                         .note =
                             "pendio naturale: nessuna combinazione prescritta, k con i valori "
                             "caratteristici confrontato con il margine dichiarato"};
      }
      return FactorSet{.standard = standard,
                       .combination = "A2+M2+R2 (Approccio 1, Combinazione 2)",
                       .material = kM2,
                       .materialClause = "NTC 2018, Tab. 6.2.II (M2)",
                       .actions = kNtcA2,
                       .actionClause = "NTC 2018, Tab. 6.2.I (A2)",
                       // R2 of the global stability of slopes, cuts, embankments and works.
                       .gammaR = 1.1,
                       .resistanceClause = "NTC 2018, Tab. 6.8.I (R2)",
                       .note = {}};
    case Standard::EC7DA1C2:
      return FactorSet{.standard = standard,
                       .combination = "DA1, Combinazione 2: A2+M2+R1",
                       .material = kM2,
                       .materialClause = "EN 1997-1, Annesso A, Tab. A.4 (M2)",
                       .actions = kEc7A2,
                       .actionClause = "EN 1997-1, Annesso A, Tab. A.3 (A2)",
                       .gammaR = 1.0,
                       .resistanceClause = "EN 1997-1, Annesso A, Tab. A.14 (R1)",
                       .note =
                           "valori raccomandati dell'Annesso A, nessun annesso nazionale; "
                           "la Combinazione 1 non e' verificata"};
    case Standard::EC7DA3:
      return FactorSet{.standard = standard,
                       .combination = "DA3: A2+M2+R3",
                       .material = kM2,
                       .materialClause = "EN 1997-1, Annesso A, Tab. A.4 (M2)",
                       .actions = kEc7A2,
                       .actionClause = "EN 1997-1, Annesso A, Tab. A.3 (A2)",
                       .gammaR = 1.0,
                       .resistanceClause = "EN 1997-1, Annesso A, Tab. A.14 (R3)",
                       .note =
                           "valori raccomandati dell'Annesso A, nessun annesso nazionale; "
                           "nei pendii le azioni sul terreno sono geotecniche (A2), quindi "
                           "DA3 coincide qui con DA1-C2"};
  }
  return FactorSet{};
}

AnchorFactor AnchorFactorFor(Standard standard, bool permanent) {
  switch (standard) {
    case Standard::None:
      return {1, "verifica semplice: forza dell'ancoraggio caratteristica"};
    case Standard::NTC2018:
      return permanent ? AnchorFactor{1.2, "NTC 2018, 6.6.2, Tab. 6.6.I (ancoraggio permanente)"}
                       : AnchorFactor{1.1, "NTC 2018, 6.6.2, Tab. 6.6.I (ancoraggio provvisorio)"};
    // The recommended values of Annex A: 1.1 in the sets R1 (Design Approach 1) and 1.0 in
    // R3 (Design Approach 3), the same for temporary and permanent anchorages.
    case Standard::EC7DA1C2:
      return {1.1, "EN 1997-1, 8.5.2, Tab. A.12 (R1)"};
    case Standard::EC7DA3:
      return {1.0, "EN 1997-1, 8.5.2, Tab. A.12 (R3)"};
  }
  return {};
}

std::optional<SeismicFactors> SeismicFactorsFor(Standard standard, Work work) {
  if (standard != Standard::NTC2018) return std::nullopt;
  if (work == Work::NaturalSlope) {
    // A natural slope's beta_s depends on the ground's category and on ag: the designer
    // gives it, and the designer's margin stands for the resistance factor.
    return SeismicFactors{.gammaR = 1.0,
                          .resistanceClause = "NTC 2018, 6.3.4: margine del progettista",
                          .kvOverKh = 0.5,
                          .defaultBetaS = 0,
                          .coefficientClause = "NTC 2018, 7.11.3.5.2"};
  }
  // Cuts, embankments and the global stability of works at the life-safety limit state.
  return SeismicFactors{.gammaR = 1.2,
                        .resistanceClause = "NTC 2018, 7.11.4",
                        .kvOverKh = 0.5,
                        .defaultBetaS = 0.38,
                        .coefficientClause = "NTC 2018, 7.11.4 (SLV)"};
}

// The rows of kStandards stand in the order of Standard, so that EntryOf is an index.
constexpr bool InEnumOrder() {
  for (std::size_t i = 0; i < std::size(kStandards); ++i)
    if (static_cast<std::size_t>(kStandards[i].standard) != i) return false;
  return true;
}
static_assert(InEnumOrder(), "kStandards must list the standards in the order of Standard");

std::optional<Standard> StandardFromKey(std::string_view key) {
  for (const StandardEntry& entry : kStandards)
    if (entry.key == key) return entry.standard;
  return std::nullopt;
}

std::string_view StandardKey(Standard standard) { return EntryOf(standard).key; }

std::string_view StandardTitle(Standard standard) { return EntryOf(standard).title; }

std::string StandardKeyList() {
  std::string list;
  for (const StandardEntry& entry : kStandards)
    if (entry.standard != Standard::None)
      list += (list.empty() ? "\"" : ", \"") + std::string(entry.key) + "\"";
  return list + " o \"" + std::string(StandardKey(Standard::None)) + "\"";
}

std::optional<Work> WorkFromKey(std::string_view key) {
  if (key == "fronte di scavo") return Work::Excavation;
  if (key == "rilevato") return Work::Embankment;
  if (key == "opera di sostegno") return Work::RetainingWork;
  if (key == "pendio naturale") return Work::NaturalSlope;
  return std::nullopt;
}

std::string_view WorkKey(Work work) {
  switch (work) {
    case Work::Excavation:
      return "fronte di scavo";
    case Work::Embankment:
      return "rilevato";
    case Work::RetainingWork:
      return "opera di sostegno";
    case Work::NaturalSlope:
      return "pendio naturale";
  }
  return "";
}

}  // namespace morv::design
