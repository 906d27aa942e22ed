#pragma once

#include <string_view>

namespace morv {

// The float nearest to a decimal text of the form "digits e exponent", rounded once.
// `outOfRange` says that the value lies beyond every float, or so close to zero that no
// float but zero is near it; `value` is then 0 and the caller decides which it was.
struct DecimalFloat {
  float value = 0;
  bool outOfRange = false;
};

// The conversion of this build: the standard library's where it converts floats, strtof
// where it does not (the browser build's library).
DecimalFloat NearestFloat(std::string_view text);

// Both conversions on their own, so that a test can hold the fallback to the standard one.
DecimalFloat NearestFloatByStrtof(std::string_view text);
#if !MORV_FLOAT_FROM_STRTOF
DecimalFloat NearestFloatByFromChars(std::string_view text);
#endif

}  // namespace morv
