#pragma once

// The layout of both number formats over the decimal digits of a value. The digits come from a
// generator given as a template argument, so that the program's own generator and the
// independent one that checks it by hand (tools/number_format_check.cpp) put their digits
// through the same layout, and a check compares digits, not two copies of the layout.
//
// A generator is a type with two static functions:
//   Significant RoundToSignificant(float value, int count);
//   FixedDigits RoundToDecimals(float value, int decimals);
// both over the exact value of |value|, rounded half up on its exact expansion.

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace morv::number_layout {

// A value rounded to at most `count` significant digits: |value| = digits x 10^power, the
// digits without trailing zeros ("0" and power 0 for zero).
struct Significant {
  std::string digits;
  int power = 0;
};

// |value| rounded to `decimals` places, halves away from zero, as its integer digits
// ("" when below one) and exactly `decimals` fraction digits.
struct FixedDigits {
  std::string integer;
  std::string fraction;
};

// Adds one to the last digit of a digit string, carrying to the left; "999" becomes "1000".
inline void IncrementDigits(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
}

inline std::string ExponentForm(const Significant& number) {
  std::string text(1, number.digits[0]);
  if (number.digits.size() > 1) text += "." + number.digits.substr(1);
  const int exponent = number.power + static_cast<int>(number.digits.size()) - 1;
  std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) magnitude.insert(magnitude.begin(), '0');
  return text + "E" + (exponent < 0 ? "-" : "+") + magnitude;
}

inline std::string FixedForm(const Significant& number) {
  const int n = static_cast<int>(number.digits.size());
  const int integerDigits = n + number.power;
  if (integerDigits <= 0) return "." + std::string(-integerDigits, '0') + number.digits;
  if (integerDigits >= n) return number.digits + std::string(integerDigits - n, '0');
  return number.digits.substr(0, integerDigits) + "." + number.digits.substr(integerDigits);
}

// The number part of the plain format, without its sign position and trailing blank.
template <typename Digits>
std::string PlainNumber(float value) {
  const Significant number = Digits::RoundToSignificant(value, 7);
  const int n = static_cast<int>(number.digits.size());
  const bool fixed = std::abs(number.power) <= 7 && n + number.power <= 7;
  return fixed ? FixedForm(number) : ExponentForm(number);
}

// Values that no stored number can hold still get a readable text instead of digits.
inline std::string NonFinite(float value) { return std::isnan(value) ? "NaN" : "Inf"; }

// --- Pictures -------------------------------------------------------------------------------

struct Field {
  std::size_t begin = 0;  // position of its first character in the picture
  std::size_t end = 0;    // one past its last character
  int integerPositions = 0;
  int decimals = 0;
  bool hasPoint = false;
};

inline bool StartsField(std::string_view picture, std::size_t at) {
  if (picture[at] == '#') return true;
  return picture[at] == '.' && at + 1 < picture.size() && picture[at + 1] == '#';
}

inline Field ReadField(std::string_view picture, std::size_t at) {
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

inline std::vector<Field> FieldsOf(std::string_view picture) {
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

// The value when it is far too wide for its field: "%", the sign and the plain format's
// digits, always in exponent form.
template <typename Digits>
std::string FarTooWide(float value, bool negative) {
  return std::string("%") + (negative ? "-" : "") +
         ExponentForm(Digits::RoundToSignificant(value, 7));
}

template <typename Digits>
std::string FormatField(const Field& field, float value) {
  if (!std::isfinite(value)) return "%" + NonFinite(value);
  const bool negative = std::signbit(value) && value != 0;
  const FixedDigits rounded = Digits::RoundToDecimals(value, field.decimals);
  std::string integer = rounded.integer;
  const int sign = negative ? 1 : 0;
  // A value below one shows a 0 before the point when a position is free for it; without
  // a point and decimals the 0 is the whole number and must stand.
  const bool bare = !field.hasPoint && field.decimals == 0;
  if (integer.empty() && (bare || sign < field.integerPositions)) integer = "0";
  std::string number = (negative ? "-" : "") + integer;
  if (field.hasPoint || field.decimals > 0) number += "." + rounded.fraction;
  const int excess = sign + static_cast<int>(integer.size()) - field.integerPositions;
  if (excess >= 5) return FarTooWide<Digits>(value, negative);
  if (excess >= 1) return "%" + number;
  return std::string(field.integerPositions - sign - integer.size(), ' ') + number;
}

template <typename Digits>
std::string FormatPlain(float value) {
  const std::string sign = std::signbit(value) && value != 0 && !std::isnan(value) ? "-" : " ";
  const std::string number = std::isfinite(value) ? PlainNumber<Digits>(value) : NonFinite(value);
  return sign + number + " ";
}

// The picture is used again from its start when there are more values than fields, and a
// picture without fields is written once as it stands.
template <typename Digits>
std::string FormatPicture(std::string_view picture, std::initializer_list<float> values) {
  const std::vector<Field> fields = FieldsOf(picture);
  if (fields.empty()) return std::string(picture);
  std::string text;
  std::size_t at = 0;  // the next character of the picture to write
  std::size_t next = 0;
  for (float value : values) {
    const Field& field = fields[next];
    text.append(picture.substr(at, field.begin - at));
    text += FormatField<Digits>(field, value);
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

}  // namespace morv::number_layout
