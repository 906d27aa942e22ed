// Any picture with up to three values of any bit pattern, NaN and infinities included, and
// the plain format of the same values.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/number_format.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

float FloatAt(const std::uint8_t* data) {
  float value = 0;
  std::memcpy(&value, data, sizeof value);
  return value;
}

std::string Picture(std::string_view picture, const float* values, int count) {
  switch (count) {
    case 0:
      return morv::FormatPicture(picture, {});
    case 1:
      return morv::FormatPicture(picture, {values[0]});
    case 2:
      return morv::FormatPicture(picture, {values[0], values[1]});
    default:
      return morv::FormatPicture(picture, {values[0], values[1], values[2]});
  }
}

void CheckPlain(float value) {
  const std::string text = morv::FormatPlain(value);
  // A sign position, at most 7 digits, a point and a four-character exponent, a blank.
  Check(text.size() >= 3 && text.size() <= 15);
  Check(text.front() == ' ' || text.front() == '-');
  Check(text.back() == ' ');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  int count = data[0] % 4;
  ++data;
  --size;
  float values[3] = {};
  for (int index = 0; index < count; ++index) {
    if (size < sizeof(float)) {
      count = index;
      break;
    }
    values[index] = FloatAt(data);
    data += sizeof(float);
    size -= sizeof(float);
    CheckPlain(values[index]);
  }
  const std::string_view picture(reinterpret_cast<const char*>(data), size);
  const std::string text = Picture(picture, values, count);
  // A picture without a field is only literal text.
  if (picture.find('#') == std::string_view::npos) Check(text == picture);
  return 0;
}
