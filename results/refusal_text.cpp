#include "results/refusal_text.h"

#include "text/fixed_text.h"

namespace morv {

using section::Refusal;

const char* RefusalText(Refusal refusal) {
  switch (refusal) {
    case Refusal::None:
      return "ammissibili";
    case Refusal::NotTwoMeetings:
      return "non incontrano il terreno due volte";
    case Refusal::EmptyMass:
      return "con massa vuota";
    case Refusal::BelowBase:
      return "scendono sotto la base del modello";
    case Refusal::BelowLowest:
      return "scendono sotto la quota minima";
    case Refusal::OutsideGround:
      return "escono dagli estremi del terreno";
    case Refusal::InvalidSurface:
      return "con geometria non valida";
    case Refusal::WrongFacing:
      return "scivolano nel verso opposto al pendio";
    case Refusal::EntryOutside:
      return "con l'estremo superiore fuori dell'intervallo entry";
    case Refusal::ExitOutside:
      return "con l'estremo inferiore fuori dell'intervallo exit";
    case Refusal::Shallow:
      return "meno profonde di min_depth";
    case Refusal::Light:
      return "piu' leggere di min_weight";
    case Refusal::Small:
      return "con area minore di min_area";
    case Refusal::SteepUpperEnd:
      return "con l'estremo superiore piu' ripido del limite";
    case Refusal::SteepLowerEnd:
      return "con l'estremo inferiore piu' ripido del limite";
    case Refusal::SharpTurn:
      return "con un angolo fra due tratti oltre il limite";
    case Refusal::NoDrivingForce:
      return "senza forza che spinga la massa";
    case Refusal::NoConvergence:
      return "senza convergenza del metodo";
    case Refusal::NonPositiveK:
      return "con k non positivo";
    case Refusal::LowMAlpha:
      return "con m_alpha sotto 0.2";
    case Refusal::NegativeNormal:
      return "con forza normale efficace negativa lontano dagli estremi";
    case Refusal::FaceShear:
      return "con taglio fra le strisce oltre la resistenza lontano dagli estremi";
    case Refusal::EndsCrossed:
      return "con gli estremi invertiti";
    case Refusal::NoRankingK:
      return "senza k del metodo che le ordina";
  }
  return "";
}

std::string RefusedSurfacesText(const section::RefusalCounts& counts) {
  std::string text;
  for (std::size_t index = 0; index < section::kRefusalCount; ++index) {
    const auto refusal = static_cast<Refusal>(index);
    if (refusal == Refusal::None || counts[refusal] == 0) continue;
    text +=
        (text.empty() ? "" : ", ") + std::to_string(counts[refusal]) + " " + RefusalText(refusal);
  }
  return text;
}

std::string TriedSurfacesText(const section::RefusalCounts& counts, bool circles) {
  const std::string refused = RefusedSurfacesText(counts);
  return std::to_string(counts.Evaluated()) + (circles ? " provati" : " provate") +
         (refused.empty() ? "" : ": " + refused);
}

std::string PolylineRulesText(const section::PolylineRules& rules) {
  const auto angle = [](const std::optional<double>& given, const char* bySoil) {
    return given ? FixedText(*given, 1) + " gradi" : std::string(bySoil);
  };
  return "ammesse con l'estremo superiore inclinato al piu' di " +
         angle(rules.upperAngle, "45 + phi'/2") + " e l'inferiore al piu' di " +
         angle(rules.lowerAngle, "45 - phi'/2") + ", al piu' " + FixedText(rules.greatestTurn, 1) +
         " gradi fra due tratti vicini; N' < 0 e taglio fra le strisce oltre la resistenza "
         "solo come avvisi entro il " +
         FixedText(100 * rules.endZone, 0) +
         "% della larghezza da ciascun estremo, la trazione fra le strisce ovunque";
}

std::string WarnedSurfacesText(const section::WarningCounts& counts) {
  std::string text;
  for (const section::WarningKind kind : section::kWarningKinds) {
    if (counts[kind] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(counts[kind]) + " con " +
            std::string(section::WarningShort(kind));
  }
  return text.empty() ? "nessuno" : text;
}

}  // namespace morv
