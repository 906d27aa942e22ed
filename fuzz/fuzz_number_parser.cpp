// Any typed line through the number and text parsers. An accepted number is always a finite
// float, and the plain format of any float reads back as nearly the same number.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "text/entry_parsing.h"
#include "text/number_format.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckNumber(std::string_view typed) {
  const morv::NumberEntry entry = morv::ParseNumber(typed);
  if (entry.verdict != morv::EntryVerdict::Accepted) return;
  Check(std::isfinite(entry.value));
  // What is written reads back as the same value to seven digits.
  const morv::NumberEntry again = morv::ParseNumber(morv::FormatPlain(entry.value));
  Check(again.verdict == morv::EntryVerdict::Accepted);
  const float tolerance = std::fmax(std::fabs(entry.value) * 1e-6f, 1e-44f);
  Check(std::fabs(again.value - entry.value) <= tolerance);
}

void CheckText(std::string_view typed) {
  const morv::TextEntry entry = morv::ParseText(typed);
  if (entry.verdict != morv::EntryVerdict::Accepted) return;
  Check(entry.text.size() <= typed.size());
  Check(typed.find(entry.text) != std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view typed(reinterpret_cast<const char*>(data), size);
  CheckNumber(typed);
  CheckText(typed);
  return 0;
}
