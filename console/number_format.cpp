#include "console/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace morv {
namespace {

// A whole number as wide as the largest float: (2^24 - 1) x 2^104 fits 128 bits.
__extension__ typedef unsigned __int128 Wide;

// The decimal digits of a whole number, "" for zero.
std::string WholeDigits(Wide number) {
  constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;  // 19 digits
  char text[40];
  char* end = text + sizeof text;
  char* first = end;
  while (number > ~std::uint64_t{0}) {
    auto chunk = static_cast<std::uint64_t>(number % kChunk);
    number /= kChunk;
    for (int digit = 0; digit < 19; ++digit, chunk /= 10)
      *--first = static_cast<char>('0' + chunk % 10);
  }
  for (auto low = static_cast<std::uint64_t>(number); low != 0; low /= 10)
    *--first = static_cast<char>('0' + low % 10);
  return std::string(first, end);
}

// The exact value of a float's magnitude, split at the point: the whole part, and the fraction
// as a fixed-point number of 192 bits from which the decimal digits are multiplied out one at
// a time. Every float is a 24-bit integer times a power of two no smaller than 2^-172 (the
// frexp form of the smallest subnormal), so both parts hold it without any rounding.
class ExactParts {
 public:
  explicit ExactParts(float value) {
    int binaryExponent = 0;
    const float fraction = std::frexp(std::fabs(value), &binaryExponent);
    // fraction x 2^24 is the float's whole significand, so |value| = significand x 2^(e - 24).
    const auto significand = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
    const int power = binaryExponent - 24;
    if (power >= 0) {
      whole_ = Wide{significand} << power;
      return;
    }
    const int fractionBits = -power;
    whole_ = fractionBits >= 24 ? 0 : significand >> fractionBits;
    const std::uint64_t below =
        fractionBits >= 24 ? significand : significand & ((1u << fractionBits) - 1);
    // The fraction's bits go right under the point, at the top of the 192 bits.
    const int shift = 192 - fractionBits;
    const int word = shift / 64, bit = shift % 64;
    fraction_[word] = below << bit;
    if (bit != 0 && word + 1 < 3) fraction_[word + 1] = below >> (64 - bit);
  }

  Wide Whole() const { return whole_; }
  bool FractionIsZero() const { return (fraction_[0] | fraction_[1] | fraction_[2]) == 0; }
  // The next decimal digit of the fraction; the fraction keeps what is left after it.
  int NextFractionDigit() {
    Wide carry = 0;
    for (std::uint64_t& word : fraction_) {
      const Wide product = Wide{word} * 10 + carry;
      word = static_cast<std::uint64_t>(product);
      carry = product >> 64;
    }
    return static_cast<int>(carry);
  }
  // What is left of the fraction is half a unit of the last digit taken or more: the next
  // digit would be 5 or above.
  bool RestFromHalf() const { return fraction_[2] >> 63; }

 private:
  Wide whole_ = 0;
  std::array<std::uint64_t, 3> fraction_{};  // least significant word first
};

// Adds one to the last digit of a digit string, carrying to the left; "999" becomes "1000".
void IncrementDigits(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
}

// A value rounded to at most 7 significant digits: |value| = digits x 10^power, the digits
// without trailing zeros ("0" and power 0 for zero).
struct Significant {
  std::string digits;
  int power = 0;
};

Significant RoundToSignificant(float value, int count) {
  ExactParts exact(value);
  // The significant digits from the first, and the power of ten of that first one.
  std::string digits = WholeDigits(exact.Whole());
  int leading = static_cast<int>(digits.size()) - 1;
  if (digits.empty()) {
    if (exact.FractionIsZero()) return {"0", 0};
    int digit = exact.NextFractionDigit();
    for (leading = -1; digit == 0; --leading) digit = exact.NextFractionDigit();
    digits.push_back(static_cast<char>('0' + digit));
  }
  // The digits kept and the one after them, which decides: half up on the exact expansion.
  while (static_cast<int>(digits.size()) <= count)
    digits.push_back(static_cast<char>('0' + exact.NextFractionDigit()));
  const bool up = digits[count] >= '5';
  digits.resize(count);
  Significant result;
  result.power = leading - count + 1;  // the power of ten of the last digit kept
  if (up) IncrementDigits(digits);
  if (static_cast<int>(digits.size()) > count) {  // a carry made one digit more
    digits.pop_back();
    ++result.power;
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++result.power;
  }
  result.digits = std::move(digits);
  return result;
}

std::string ExponentForm(const Significant& number) {
  std::string text(1, number.digits[0]);
  if (number.digits.size() > 1) text += "." + number.digits.substr(1);
  const int exponent = number.power + static_cast<int>(number.digits.size()) - 1;
  std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) magnitude.insert(magnitude.begin(), '0');
  return text + "E" + (exponent < 0 ? "-" : "+") + magnitude;
}

std::string FixedForm(const Significant& number) {
  const int n = static_cast<int>(number.digits.size());
  const int integerDigits = n + number.power;
  if (integerDigits <= 0) return "." + std::string(-integerDigits, '0') + number.digits;
  if (integerDigits >= n) return number.digits + std::string(integerDigits - n, '0');
  return number.digits.substr(0, integerDigits) + "." + number.digits.substr(integerDigits);
}

// The number part of the plain format, without its sign position and trailing blank.
std::string PlainNumber(float value) {
  const Significant number = RoundToSignificant(value, 7);
  const int n = static_cast<int>(number.digits.size());
  const bool fixed = std::abs(number.power) <= 7 && n + number.power <= 7;
  return fixed ? FixedForm(number) : ExponentForm(number);
}

// Values that no stored number can hold still get a readable text instead of digits.
std::string NonFinite(float value) { return std::isnan(value) ? "NaN" : "Inf"; }

// --- Pictures -------------------------------------------------------------------------------

struct Field {
  std::size_t begin = 0;  // position of its first character in the picture
  std::size_t end = 0;    // one past its last character
  int integerPositions = 0;
  int decimals = 0;
  bool hasPoint = false;
};

bool StartsField(std::string_view picture, std::size_t at) {
  if (picture[at] == '#') return true;
  return picture[at] == '.' && at + 1 < picture.size() && picture[at + 1] == '#';
}

Field ReadField(std::string_view picture, std::size_t at) {
  Field field;
  field.begin = at;
  for (; at < picture.size(); ++at) {
    if (picture[at] == '#') {
      ++(field.hasPoint ? field.decimals : field.integerPositions);
    } else if (picture[at] == '.' && !field.hasPoint) {
      field.hasPoint = true;
    } else {
      break;
    }
  }
  field.end = at;
  return field;
}

std::vector<Field> FieldsOf(std::string_view picture) {
  std::vector<Field> fields;
  for (std::size_t at = 0; at < picture.size();) {
    if (StartsField(picture, at)) {
      fields.push_back(ReadField(picture, at));
      at = fields.back().end;
    } else {
      ++at;
    }
  }
  return fields;
}

// |value| rounded to `decimals` places, halves away from zero, as its integer digits
// ("" when below one) and exactly `decimals` fraction digits.
struct FixedDigits {
  std::string integer;
  std::string fraction;
};

FixedDigits RoundToDecimals(float value, int decimals) {
  ExactParts exact(value);
  FixedDigits result;
  result.fraction.resize(decimals);
  for (char& digit : result.fraction) digit = static_cast<char>('0' + exact.NextFractionDigit());
  Wide whole = exact.Whole();
  // Half up on the exact expansion: the first digit dropped decides.
  if (exact.RestFromHalf()) {
    IncrementDigits(result.fraction);
    // A carry out of every decimal ("99" became "100") goes on into the whole part.
    if (static_cast<int>(result.fraction.size()) > decimals) {
      result.fraction.erase(0, 1);
      ++whole;
    }
  }
  // A value below one has no integer digits at all.
  result.integer = WholeDigits(whole);
  return result;
}

// The value when it is far too wide for its field: "%", the sign and the plain format's
// digits, always in exponent form.
std::string FarTooWide(float value, bool negative) {
  return std::string("%") + (negative ? "-" : "") + ExponentForm(RoundToSignificant(value, 7));
}

std::string FormatField(const Field& field, float value) {
  if (!std::isfinite(value)) return "%" + NonFinite(value);
  const bool negative = std::signbit(value) && value != 0;
  const FixedDigits rounded = RoundToDecimals(value, field.decimals);
  std::string integer = rounded.integer;
  const int sign = negative ? 1 : 0;
  // A value below one shows a 0 before the point when a position is free for it; without
  // a point and decimals the 0 is the whole number and must stand.
  const bool bare = !field.hasPoint && field.decimals == 0;
  if (integer.empty() && (bare || sign < field.integerPositions)) integer = "0";
  std::string number = (negative ? "-" : "") + integer;
  if (field.hasPoint || field.decimals > 0) number += "." + rounded.fraction;
  const int excess = sign + static_cast<int>(integer.size()) - field.integerPositions;
  if (excess >= 5) return FarTooWide(value, negative);
  if (excess >= 1) return "%" + number;
  return std::string(field.integerPositions - sign - integer.size(), ' ') + number;
}

}  // namespace

std::string FormatPlain(float value) {
  const std::string sign = std::signbit(value) && value != 0 && !std::isnan(value) ? "-" : " ";
  const std::string number = std::isfinite(value) ? PlainNumber(value) : NonFinite(value);
  return sign + number + " ";
}

// The picture is used again from its start when there are more values than fields, and a
// picture without fields is written once as it stands.
std::string FormatPicture(std::string_view picture, std::initializer_list<float> values) {
  const std::vector<Field> fields = FieldsOf(picture);
  if (fields.empty()) return std::string(picture);
  std::string text;
  std::size_t at = 0;  // the next character of the picture to write
  std::size_t next = 0;
  for (float value : values) {
    const Field& field = fields[next];
    text.append(picture.substr(at, field.begin - at));
    text += FormatField(field, value);
    at = field.end;
    if (++next == fields.size()) {
      text.append(picture.substr(at));
      at = 0;
      next = 0;
    }
  }
  // The literal text after the last value, up to the next field or the end of the picture.
  if (at != 0 || next != 0 || values.size() == 0) {
    const std::size_t stop = fields[next].begin;
    text.append(picture.substr(at, stop > at ? stop - at : 0));
  }
  return text;
}

}  // namespace morv
