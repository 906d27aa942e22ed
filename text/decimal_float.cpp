#include "text/decimal_float.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace morv {

DecimalFloat NearestFloatByStrtof(std::string_view text) {
  const std::string terminated(text);
  errno = 0;
  const float value = std::strtof(terminated.c_str(), nullptr);
  // The C libraries set ERANGE for a subnormal result too, although it is the nearest float
  // and exactly what the standard conversion gives; only zero and infinity were beyond reach.
  if (errno == ERANGE && (value == 0 || std::isinf(value))) return {0, true};
  return {value, false};
}

#if !MORV_FLOAT_FROM_STRTOF
DecimalFloat NearestFloatByFromChars(std::string_view text) {
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) return {0, true};
  return {value, false};
}
#endif

DecimalFloat NearestFloat(std::string_view text) {
#if MORV_FLOAT_FROM_STRTOF
  return NearestFloatByStrtof(text);
#else
  return NearestFloatByFromChars(text);
#endif
}

}  // namespace morv
