#pragma once

// A non-circular surface of the cross-section written as the 1988 dialogue's general method:
// one section at each vertex (at most 7), each with its eight answers as they are typed, the
// k that the dialogue's own Bishop iteration gives for them, and the answers that make
// `morv --batch` compute it and write its report.
//
// The dialogue's method is not the engine's: one seismic coefficient C (the case's kh; kv has
// no place in it), the load wholly driving, the ground and the soil straight between two
// sections. Its k is that method's k for those sections, never the engine's.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/bishop.h"
#include "core/section_table.h"
#include "section/section.h"

namespace morv {

// The answers of one section: x, za, zb, zu, Yt, f', c, q, in metres, N/m3, degrees, N/m2
// and N/m, as the dialogue reads them.
using SectionAnswers = std::array<std::string, 8>;

struct DialogueReplay {
  std::string C;                         // the seismic coefficient as typed
  std::vector<SectionAnswers> sections;  // in order of x
  SectionTable table;                    // the values the dialogue reads from the answers
  BishopOutcome outcome;
  std::optional<float> k;  // when the iteration converged
  std::string kText;       // k as the results screen writes it
  std::string failure;     // the error stop's message, when the arithmetic failed
};

// The most sections of the dialogue.
inline constexpr int kMostDialogueSections = 7;

// The surface as the dialogue's sections, or nothing with the reason in `why`: more than 7
// vertices, or water given by ru, which the dialogue cannot express.
// The dialogue's mass always slides towards increasing x; a surface of a slope that faces the
// other way (`direction` -1) is written mirrored, its x measured back from its right end.
std::optional<DialogueReplay> ReplayInDialogue(const section::Model& model,
                                               const section::PolylineSurface& surface,
                                               int direction, std::string& why);

// The dialogue's k alone, for ranking surfaces by it; nothing when it cannot be had.
std::optional<float> DialogueK(const section::Model& model, const section::PolylineSurface& surface,
                               int direction);

// The whole dialogue: the job data, the general method, the sections, then "N" to accept the
// analysis (its report is written) and "N" to end.
std::string DialogueAnswers(const DialogueReplay& replay, const std::string& archive,
                            const std::string& description);

}  // namespace morv
