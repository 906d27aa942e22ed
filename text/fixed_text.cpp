#include "text/fixed_text.h"

#include <cmath>
#include <cstdio>

namespace morv {

std::string FixedText(double value, int decimals) {
  if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

}  // namespace morv
