#include "core/limit_text.h"

#include <cstdio>

namespace morv {

std::string LimitText(float limit, int decimals) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(limit));
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

}  // namespace morv
