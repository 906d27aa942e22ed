#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morv {

// UTF-8 as the program reads and writes it everywhere: a character is a Unicode scalar value
// (up to U+10FFFF, no surrogate) in its shortest form; anything else is malformed.
void AppendUtf8(std::string& out, char32_t character);

// Reads UTF-8 one byte at a time, for text that arrives in pieces such as a terminal's keys.
class Utf8Decoder {
 public:
  enum class Step {
    Pending,    // the character needs more bytes
    Character,  // a whole character is ready in character()
    // The bytes read since the last character are no character. When the byte fed was no
    // continuation byte, it may start a new character and can be fed again.
    Malformed,
  };

  Step Feed(std::uint8_t byte);
  char32_t character() const { return value_; }
  bool Pending() const { return missing_ > 0; }
  void Reset() { missing_ = 0; }

 private:
  int length_ = 0;   // continuation bytes the character has in all
  int missing_ = 0;  // continuation bytes still to come
  char32_t value_ = 0;
};

// Reads one character of `text` at `at` and moves past it. A malformed sequence gives no
// character and moves past its first byte only, so the rest of the text is still read.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at);

}  // namespace morv
