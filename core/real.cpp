#include "core/real.h"

#include <cfloat>
#include <cmath>

#include "core/failure.h"

namespace morv {

float Store(Extended value, std::source_location where) {
  if (std::isnan(value)) Fail(message::kIllegalCall, where);
  // Rounding to nearest can carry a value just above the largest float back into range;
  // only what rounds to infinity is an overflow.
  const float stored = static_cast<float>(value);
  if (std::isinf(stored)) Fail(message::kOverflow, where);
  return stored;
}

Extended Divide(Extended dividend, Extended divisor, std::source_location where) {
  if (divisor == 0) Fail(message::kDivisionByZero, where);
  return dividend / divisor;
}

Extended SquareRoot(Extended value, std::source_location where) {
  if (value < 0) Fail(message::kIllegalCall, where);
  return std::sqrt(value);
}

Extended Sine(Extended radians) { return std::sin(radians); }
Extended Cosine(Extended radians) { return std::cos(radians); }
Extended Tangent(Extended radians) { return std::tan(radians); }
Extended ArcTangent(Extended value) { return std::atan(value); }
Extended Floor(Extended value) { return std::floor(value); }

int Slot(float value, std::source_location where) {
  const float nearest = std::nearbyint(value);  // the default rounding: halves to even
  if (!(nearest >= 0 && nearest < kTableSlots)) Fail(message::kIndexOutOfRange, where);
  return static_cast<int>(nearest);
}

}  // namespace morv
