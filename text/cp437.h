#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morv {

// Code page 437 and Unicode.
char32_t UnicodeOf(std::uint8_t code);
// The code page 437 code of a character, if it has one.
std::optional<std::uint8_t> Cp437Of(char32_t character);

// UTF-8 text to code page 437; characters outside it are dropped.
std::string Cp437FromUtf8(std::string_view utf8);
std::string Utf8FromCp437(std::string_view cp437);

}  // namespace morv
