// What a typed line is read as: one number or one text. Kept apart from the typing itself
// so that it needs no screen.

#include <string>

#include "text/entry_parsing.h"

#include "text/decimal_float.h"

namespace morv {
namespace {

bool IsBlank(char character) { return character == ' ' || character == '\t'; }
bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// --- Reading a number -----------------------------------------------------------------------

std::string WithoutBlanks(std::string_view typed) {
  std::string kept;
  for (char character : typed)
    if (!IsBlank(character)) kept += character;
  return kept;
}

// The parts of a number in the form [sign] digits [. digits] [E|D [sign] digits]; a point
// without digits before or after it is allowed (".5", "5."), a number without any digit is
// not.
struct NumberParts {
  bool negative = false;
  std::string digits;     // every digit of the mantissa, the point left out
  int integerDigits = 0;  // how many of them stand before the point
  long exponent = 0;
};

bool SplitNumber(const std::string& text, NumberParts& parts) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) parts.negative = text[at++] == '-';
  for (; at < text.size() && IsDigit(text[at]); ++at) parts.digits += text[at];
  parts.integerDigits = static_cast<int>(parts.digits.size());
  if (at < text.size() && text[at] == '.')
    for (++at; at < text.size() && IsDigit(text[at]); ++at) parts.digits += text[at];
  if (parts.digits.empty()) return false;
  if (at == text.size()) return true;
  if (std::string_view("EeDd").find(text[at]) == std::string_view::npos) return false;
  bool negativeExponent = false;
  if (++at < text.size() && (text[at] == '+' || text[at] == '-'))
    negativeExponent = text[at++] == '-';
  if (at == text.size()) return false;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return false;
    // Far beyond any float either way; holding it there keeps the sum from overflowing.
    if (parts.exponent < 100'000) parts.exponent = parts.exponent * 10 + (text[at] - '0');
  }
  if (negativeExponent) parts.exponent = -parts.exponent;
  return true;
}

// The nearest float to the decimal number, rounded once. A number too small for a float
// is taken as 0 (or the nearest tiny value), as a computation would give; one too big is
// an overflow.
NumberEntry ConvertNumber(const NumberParts& parts) {
  const std::size_t first = parts.digits.find_first_not_of('0');
  if (first == std::string::npos) return {EntryVerdict::Accepted, 0};
  // The power of ten of the first significant digit decides between too big and too small.
  const long magnitude = parts.integerDigits - static_cast<long>(first) - 1 + parts.exponent;
  if (magnitude > 60) return {EntryVerdict::Overflow, 0};
  if (magnitude < -60) return {EntryVerdict::Accepted, 0};
  const std::string significant = parts.digits.substr(first);
  const long exponent = magnitude - static_cast<long>(significant.size()) + 1;
  const std::string text = significant + "e" + std::to_string(exponent);
  const DecimalFloat nearest = NearestFloat(text);
  if (nearest.outOfRange) {
    if (magnitude > 0) return {EntryVerdict::Overflow, 0};
    return {EntryVerdict::Accepted, 0};
  }
  return {EntryVerdict::Accepted, parts.negative ? -nearest.value : nearest.value};
}

// --- Reading a text -------------------------------------------------------------------------

TextEntry QuotedText(std::string_view rest) {
  const std::size_t closing = rest.find('"');
  if (closing == std::string_view::npos) return {EntryVerdict::Accepted, std::string(rest)};
  for (char character : rest.substr(closing + 1))
    if (character != ' ') return {EntryVerdict::Invalid, {}};
  return {EntryVerdict::Accepted, std::string(rest.substr(0, closing))};
}

}  // namespace

NumberEntry ParseNumber(std::string_view typed) {
  const std::string text = WithoutBlanks(typed);
  if (text.empty()) return {EntryVerdict::Accepted, 0};
  NumberParts parts;
  if (!SplitNumber(text, parts)) return {EntryVerdict::Invalid, 0};
  return ConvertNumber(parts);
}

TextEntry ParseText(std::string_view typed) {
  const std::size_t start = typed.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {EntryVerdict::Accepted, {}};
  typed.remove_prefix(start);
  if (typed.front() == '"') return QuotedText(typed.substr(1));
  // A comma would start a second item, which a single text cannot take.
  if (typed.find(',') != std::string_view::npos) return {EntryVerdict::Invalid, {}};
  const std::size_t last = typed.find_last_not_of(' ');
  return {EntryVerdict::Accepted, std::string(typed.substr(0, last + 1))};
}

bool AnswerNeedsQuotes(const std::string& text) {
  if (text.empty()) return false;
  return text.find(',') != std::string::npos || text.front() == ' ' || text.front() == '\t' ||
         text.back() == ' ' || text.back() == '\t' || text.front() == '"';
}

std::string TextAnswer(const std::string& text) {
  return AnswerNeedsQuotes(text) ? "\"" + text + "\"" : text;
}

}  // namespace morv
