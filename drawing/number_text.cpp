#include "drawing/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "text/number_format.h"

namespace morv::draw {

std::string TypedText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string TickText(double value, double step) {
  const int decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
  return FixedText(value, decimals);
}

std::string CoefficientText(float k) {
  std::string text = FormatPlain(k);
  const std::size_t first = text.find_first_not_of(' ');
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  // A leading zero reads better in a drawing than the bare ".96" of the screen.
  if (text.starts_with('.')) text.insert(0, "0");
  if (text.starts_with("-.")) text.insert(1, "0");
  return text;
}

}  // namespace morv::draw
