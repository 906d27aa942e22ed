#include "console/line_entry.h"

#include <charconv>
#include <cmath>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "console/keys.h"
#include "console/writers.h"

namespace morv {
namespace {

constexpr std::string_view kStartAgain = "Ricominciare da capo";

bool IsBlank(char character) { return character == ' ' || character == '\t'; }
bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// --- Typing a line --------------------------------------------------------------------------

// One line being typed after its prompt. The entry lives on the row where the prompt ended
// and may use that row up to column 80, so the echo never wraps or scrolls the screen while
// the user edits; a full entry takes no more characters and sounds the bell instead. Typed
// characters are inserted at the caret.
class LineEditor {
 public:
  explicit LineEditor(Console& console) : console_(console) {
    // A prompt that filled its row leaves the cursor pending; the entry starts on the next
    // row then, as the next character would.
    if (console_.Column() > kColumns) console_.EndLine();
    row_ = console_.Row();
    startColumn_ = console_.Column();
    longest_ = static_cast<std::size_t>(kColumns + 1 - startColumn_);
  }

  // Returns the line typed, once Enter has ended it and the line has ended on the screen.
  std::string Type() {
    for (Wait wait = Wait::NewEntry;; wait = Wait::InEntry) {
      const Key key = console_.NextKey(wait);
      if (key.code == KeyCode::Enter) break;
      Apply(key);
    }
    console_.EndLine();
    return typed_;
  }

 private:
  void Apply(const Key& key) {
    switch (key.code) {
      case KeyCode::Character:
        Insert(key.character);
        break;
      case KeyCode::Backspace:
        if (caret_ > 0) typed_.erase(--caret_, 1);
        break;
      case KeyCode::Delete:
        if (caret_ < typed_.size()) typed_.erase(caret_, 1);
        break;
      case KeyCode::Left:
        if (caret_ > 0) --caret_;
        break;
      case KeyCode::Right:
        if (caret_ < typed_.size()) ++caret_;
        break;
      case KeyCode::Home:
        caret_ = 0;
        break;
      case KeyCode::End:
        caret_ = typed_.size();
        break;
      case KeyCode::Escape:
        typed_.clear();
        caret_ = 0;
        break;
      case KeyCode::Interrupt:
      case KeyCode::EndOfInput:
        // Input that ran out while the program waits ends it as the break key does.
        RaiseInterrupt();
      case KeyCode::Enter:
        break;
    }
    Show();
  }

  // Control characters other than the tab have no place in an entry.
  void Insert(std::uint8_t character) {
    if (character < ' ' && character != '\t') return;
    if (typed_.size() >= longest_) {
      console_.Beep();
      return;
    }
    typed_.insert(caret_++, 1, static_cast<char>(character));
  }

  // Writes the entry again from its start, blanks over what an erased character left, and
  // puts the cursor at the caret.
  void Show() {
    console_.MoveCursor(row_, startColumn_);
    for (char character : typed_)
      console_.PutChar(character == '\t' ? ' ' : static_cast<std::uint8_t>(character));
    for (std::size_t column = typed_.size(); column < shown_; ++column) console_.PutChar(' ');
    shown_ = typed_.size();
    // At the end of a full entry the cursor already stands pending after column 80.
    if (startColumn_ + static_cast<int>(caret_) <= kColumns)
      console_.MoveCursor(row_, startColumn_ + static_cast<int>(caret_));
  }

  Console& console_;
  int row_ = 1;
  int startColumn_ = 1;
  std::size_t longest_ = 0;
  std::string typed_;
  std::size_t caret_ = 0;
  std::size_t shown_ = 0;  // characters of the entry now standing on the screen
};

void WritePrompt(Console& console, std::string_view prompt) {
  for (char character : prompt) console.PutChar(static_cast<std::uint8_t>(character));
}

// The refusal of an entry: an empty row, the reason when there is one, "Ricominciare da
// capo", and the cursor at the start of the row where the prompt comes again.
void Refuse(Console& console, EntryVerdict verdict) {
  console.EndLine();
  if (verdict == EntryVerdict::Overflow) WriteLine(console, "Overflow");
  WriteLine(console, kStartAgain);
}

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
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) return {EntryVerdict::Overflow, 0};
    return {EntryVerdict::Accepted, 0};
  }
  return {EntryVerdict::Accepted, parts.negative ? -value : value};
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

float ReadNumber(Console& console, std::string_view prompt) {
  for (;;) {
    WritePrompt(console, prompt);
    const NumberEntry entry = ParseNumber(LineEditor(console).Type());
    if (entry.verdict == EntryVerdict::Accepted) return entry.value;
    Refuse(console, entry.verdict);
  }
}

std::string ReadText(Console& console, std::string_view prompt) {
  for (;;) {
    WritePrompt(console, prompt);
    TextEntry entry = ParseText(LineEditor(console).Type());
    if (entry.verdict == EntryVerdict::Accepted) return std::move(entry.text);
    Refuse(console, entry.verdict);
  }
}

}  // namespace morv
