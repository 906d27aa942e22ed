#include "text/number_format.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "text/number_layout.h"

namespace morv {
namespace {

using number_layout::FixedDigits;
using number_layout::IncrementDigits;
using number_layout::Significant;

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

// The program's digits: multiplied out of the value's exact binary expansion, with no
// rounding before the digit that decides.
struct ExactDigits {
  static Significant RoundToSignificant(float value, int count) {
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

  static FixedDigits RoundToDecimals(float value, int decimals) {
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
};

}  // namespace

std::string FormatPlain(float value) { return number_layout::FormatPlain<ExactDigits>(value); }

std::string FormatPicture(std::string_view picture, std::initializer_list<float> values) {
  return number_layout::FormatPicture<ExactDigits>(picture, values);
}

std::string ShownCoefficient(float k) {
  const std::string plain = FormatPlain(k);
  // The sign position is a blank for a value that is not negative, and one blank follows.
  const std::string number = plain.substr(0, plain.size() - 1);
  return number.front() == ' ' ? number.substr(1) : number;
}

}  // namespace morv
