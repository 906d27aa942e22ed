#include "results/verdict_text.h"

namespace morv {

const char* VerdictKey(CircleVerdict verdict) {
  switch (verdict) {
    case CircleVerdict::Admissible:
      return "admissible";
    case CircleVerdict::NoChord:
      return "no-chord";
    case CircleVerdict::RadiusTooSmall:
      return "radius-too-small";
    case CircleVerdict::AboveGround:
      return "above-ground";
    case CircleVerdict::NoDrivingForce:
      return "no-driving-force";
    case CircleVerdict::NoResistingForce:
      return "no-resisting-force";
    case CircleVerdict::ArithmeticFailure:
      return "arithmetic-failure";
  }
  return "";
}

const char* VerdictText(CircleVerdict verdict) {
  switch (verdict) {
    case CircleVerdict::Admissible:
      return "ammissibili";
    case CircleVerdict::NoChord:
      return "senza corda (b1 + b2 + L = 0)";
    case CircleVerdict::RadiusTooSmall:
      return "con raggio troppo piccolo";
    case CircleVerdict::AboveGround:
      return "escono in aria";
    case CircleVerdict::NoDrivingForce:
      return "con forze di scorrimento non positive";
    case CircleVerdict::NoResistingForce:
      return "con forze resistenti non positive";
    case CircleVerdict::ArithmeticFailure:
      return "per errore di calcolo";
  }
  return "";
}

std::string RefusedCirclesText(const VerdictCounts& counts) {
  std::string text;
  for (std::size_t index = 0; index < kCircleVerdictCount; ++index) {
    const auto verdict = static_cast<CircleVerdict>(index);
    if (verdict == CircleVerdict::Admissible || counts[verdict] == 0) continue;
    text +=
        (text.empty() ? "" : ", ") + std::to_string(counts[verdict]) + " " + VerdictText(verdict);
  }
  return text;
}

std::string TriedCirclesText(const VerdictCounts& counts) {
  const std::string refused = RefusedCirclesText(counts);
  return std::to_string(counts.Tried()) + " provati" + (refused.empty() ? "" : ": " + refused);
}

}  // namespace morv
