#include "results/refusal_text.h"

namespace morv {

using section::Refusal;

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None: return "ammissibili";
    case Refusal::NotTwoMeetings: return "non incontrano il terreno due volte";
    case Refusal::EmptyMass: return "con massa vuota";
    case Refusal::BelowBase: return "scendono sotto la base del modello";
    case Refusal::BelowLowest: return "scendono sotto la quota minima";
    case Refusal::OutsideGround: return "escono dagli estremi del terreno";
    case Refusal::InvalidSurface: return "con geometria non valida";
    case Refusal::WrongFacing: return "scivolano nel verso opposto al pendio";
    case Refusal::EntryOutside: return "con l'estremo superiore fuori dell'intervallo entry";
    case Refusal::ExitOutside: return "con l'estremo inferiore fuori dell'intervallo exit";
    case Refusal::NoDrivingForce: return "senza forza che spinga la massa";
    case Refusal::NoConvergence: return "senza convergenza del metodo";
    case Refusal::NonPositiveK: return "con k non positivo";
    case Refusal::LowMAlpha: return "con m_alpha sotto 0.2";
    case Refusal::NegativeNormal: return "con forza normale efficace negativa";
    case Refusal::FaceShear: return "con taglio fra le strisce oltre la resistenza";
    case Refusal::EndsCrossed: return "con gli estremi invertiti";
    case Refusal::NoRankingK: return "senza k del metodo che le ordina";
  }
  return "";
}

std::string RefusedSurfacesText(const section::RefusalCounts& counts) {
  std::string text;
  for (std::size_t index = 0; index < section::kRefusalCount; ++index) {
    const auto refusal = static_cast<Refusal>(index);
    if (refusal == Refusal::None || counts[refusal] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(counts[refusal]) + " " +
            RefusalText(refusal);
  }
  return text;
}

std::string TriedSurfacesText(const section::RefusalCounts& counts, bool circles) {
  const std::string refused = RefusedSurfacesText(counts);
  return std::to_string(counts.Evaluated()) + (circles ? " provati" : " provate") +
         (refused.empty() ? "" : ": " + refused);
}

}  // namespace morv
