#pragma once

// What a typed line is read as: one number or one text, with no screen, so that the searches
// and the case files read a value exactly as the dialogue reads it when it is typed.

#include <cstddef>
#include <string>
#include <string_view>

namespace morv {

// The longest entry, in characters: a line of the archive file, and room for a long path or
// job description.
inline constexpr std::size_t kLongestEntry = 255;

enum class EntryVerdict { Accepted, Invalid, Overflow };

struct NumberEntry {
  EntryVerdict verdict = EntryVerdict::Accepted;
  float value = 0;
};
NumberEntry ParseNumber(std::string_view typed);

struct TextEntry {
  EntryVerdict verdict = EntryVerdict::Accepted;
  std::string text;
};
TextEntry ParseText(std::string_view typed);

// The dialogue's text entry drops the blanks round an answer and stops at a comma, unless the
// answer stands in double quotes.
bool AnswerNeedsQuotes(const std::string& text);

// A text as the dialogue's text entry reads it back unchanged.
std::string TextAnswer(const std::string& text);

}  // namespace morv
