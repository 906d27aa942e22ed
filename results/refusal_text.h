#pragma once

// Why the surfaces of a search of a cross-section were not admissible, in Italian, for the
// message when none was, the text output and the calculation report.

#include <string>

#include "section/critical/ranking.h"

namespace morv {

// The words that follow a count of surfaces: "non incontrano il terreno due volte".
const char* RefusalText(section::Refusal refusal);

// The surfaces tried and the count of each reason that refused some, in the order of the
// reasons: "9261 provati: 5000 non incontrano il terreno due volte, 4261 con k non
// positivo"; `circles` chooses the agreement of "provati" (cerchi) or "provate" (superfici).
std::string TriedSurfacesText(const section::RefusalCounts& counts, bool circles);

// The counts of refused surfaces alone, or "" when none was.
std::string RefusedSurfacesText(const section::RefusalCounts& counts);

// The kinematic limits of the non-circular surfaces, in one sentence for the outputs.
std::string PolylineRulesText(const section::PolylineRules& rules);

// The admissible surfaces counted by the warnings they carry: "1200 con N' < 0, 30 con E < 0
// (trazione)"; "nessuno" where none carries one.
std::string WarnedSurfacesText(const section::WarningCounts& counts);

}  // namespace morv
