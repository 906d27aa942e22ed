#pragma once

// The partial factors of the design check of a slope, for each standard MORV knows, kept in
// one table so that every output and every test reads the same values.

#include <optional>
#include <string>
#include <string_view>

namespace morv::design {

// One row of kStandards for each, in this order.
enum class Standard {
  None,      // the plain required factor of the analysis, with characteristic values
  NTC2018,   // DM 17/01/2018 with its Circolare of 2019
  EC7DA1C2,  // EN 1997-1, Design Approach 1, Combination 2, recommended values
  EC7DA3,    // EN 1997-1, Design Approach 3, recommended values
};

// The kind of work whose stability is checked; the NTC treats a natural slope apart.
enum class Work {
  Excavation,     // "fronte di scavo"
  Embankment,     // "rilevato"
  RetainingWork,  // "opera di sostegno": its global stability
  NaturalSlope,   // "pendio naturale"
};

// What the soil's strength is divided by.
struct MaterialFactors {
  double tanPhi = 1;      // on tan(phi')
  double cohesion = 1;    // on c'
  double undrained = 1;   // on cu
  double unitWeight = 1;  // on gamma
};

// What the loads are multiplied by, by kind and by whether they help stability.
struct ActionFactors {
  double permanentUnfavourable = 1, permanentFavourable = 1;          // G1
  double nonStructuralUnfavourable = 1, nonStructuralFavourable = 1;  // G2
  double variableUnfavourable = 1, variableFavourable = 1;            // Q
};

// One combination of a standard: its factors, its resistance factor and the clauses the
// output cites for each.
struct FactorSet {
  Standard standard = Standard::None;
  std::string_view combination;  // "A2+M2+R2", ...
  MaterialFactors material;
  std::string_view materialClause;
  ActionFactors actions;
  std::string_view actionClause;
  double gammaR = 1;
  std::string_view resistanceClause;
  std::string_view note;  // what the output must say about the choice, or empty
};

// The static combination of a standard for a kind of work. A natural slope under the NTC has
// no prescribed combination: its set has unit factors and its resistance factor is the
// designer's margin, supplied by the caller.
FactorSet StaticFactors(Standard standard, Work work);

// The pseudo-static combination: characteristic parameters and loads, the resistance factor
// of the seismic check. Empty where MORV does not check the seismic case of the standard.
struct SeismicFactors {
  double gammaR = 1;
  std::string_view resistanceClause;
  double kvOverKh = 0.5;    // kv = +/- kvOverKh * kh
  double defaultBetaS = 0;  // 0 where the designer must give it
  std::string_view coefficientClause;
};
std::optional<SeismicFactors> SeismicFactorsFor(Standard standard, Work work);

// The resistance factor of a prestressed anchor's pullout resistance, by standard and by
// whether the anchor is permanent or temporary, with its clause; 1 for the plain check.
struct AnchorFactor {
  double gammaR = 1;
  std::string_view clause;
};
AnchorFactor AnchorFactorFor(Standard standard, bool permanent);

// A standard as every list, message and key of the program names it; its factors are
// StaticFactors' and SeismicFactorsFor's.
struct StandardEntry {
  Standard standard;
  std::string_view key;    // in the case file and the JSON: "NTC2018"
  std::string_view title;  // in the outputs
  // Whether its combination depends on the kind of work, which the case must then give.
  bool needsWork;
};

inline constexpr StandardEntry kStandards[] = {
    {Standard::None, "none", "nessuna norma (coefficiente richiesto)", false},
    {Standard::NTC2018, "NTC2018", "NTC 2018 (DM 17/01/2018, Circolare 2019)", true},
    {Standard::EC7DA1C2, "EC7-DA1-C2", "Eurocodice 7 (EN 1997-1), DA1 Combinazione 2", false},
    {Standard::EC7DA3, "EC7-DA3", "Eurocodice 7 (EN 1997-1), DA3", false},
};

constexpr const StandardEntry& EntryOf(Standard standard) {
  return kStandards[static_cast<int>(standard)];
}

std::optional<Standard> StandardFromKey(std::string_view key);
std::string_view StandardKey(Standard standard);
std::string_view StandardTitle(Standard standard);
// Every key, quoted, "none" last, for a message or a help text: "\"NTC2018\", ... o \"none\"".
std::string StandardKeyList();

// The kinds of work of the case file: "fronte di scavo", "rilevato", "opera di sostegno",
// "pendio naturale".
std::optional<Work> WorkFromKey(std::string_view key);
std::string_view WorkKey(Work work);

}  // namespace morv::design
