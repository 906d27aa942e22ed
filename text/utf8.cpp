#include "text/utf8.h"

namespace morv {
namespace {

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The one rule of a well-formed character: its shortest form, within Unicode, no surrogate.
bool IsWellFormed(char32_t value, int continuations) {
  constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
  return value >= kShortest[continuations] && value <= 0x10FFFF &&
         !(value >= 0xD800 && value <= 0xDFFF);
}

}  // namespace

void AppendUtf8(std::string& out, char32_t character) {
  auto put = [&](char32_t value) { out.push_back(static_cast<char>(value)); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

Utf8Decoder::Step Utf8Decoder::Feed(std::uint8_t byte) {
  if (missing_ > 0) {
    if (!IsContinuation(byte)) {
      missing_ = 0;
      return Step::Malformed;
    }
    value_ = (value_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return Step::Pending;
    return IsWellFormed(value_, length_) ? Step::Character : Step::Malformed;
  }
  if (byte < 0x80) {
    value_ = byte;
    return Step::Character;
  }
  if ((byte & 0xE0) == 0xC0) {
    length_ = 1, value_ = byte & 0x1F;
  } else if ((byte & 0xF0) == 0xE0) {
    length_ = 2, value_ = byte & 0x0F;
  } else if ((byte & 0xF8) == 0xF0) {
    length_ = 3, value_ = byte & 0x07;
  } else {
    return Step::Malformed;  // a stray continuation byte, or no lead byte at all
  }
  missing_ = length_;
  return Step::Pending;
}

std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  Utf8Decoder decoder;
  for (std::size_t index = start; index < text.size(); ++index) {
    switch (decoder.Feed(static_cast<std::uint8_t>(text[index]))) {
      case Utf8Decoder::Step::Pending:
        continue;
      case Utf8Decoder::Step::Character:
        at = index + 1;
        return decoder.character();
      case Utf8Decoder::Step::Malformed:
        break;
    }
    break;
  }
  // Malformed, or cut off by the end of the text.
  at = start + 1;
  return std::nullopt;
}

}  // namespace morv
