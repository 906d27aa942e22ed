#include "text/accents.h"

#include <cctype>

namespace morv {

namespace {

bool IsLetter(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || (c & 0x80) != 0;
}

const char* Accented(char vowel, bool acute) {
  switch (vowel) {
    case 'a':
      return "\u00e0";
    case 'e':
      return acute ? "\u00e9" : "\u00e8";
    case 'i':
      return "\u00ec";
    case 'o':
      return "\u00f2";
    case 'u':
      return "\u00f9";
    case 'A':
      return "\u00c0";
    case 'E':
      return acute ? "\u00c9" : "\u00c8";
    case 'I':
      return "\u00cc";
    case 'O':
      return "\u00d2";
    case 'U':
      return "\u00d9";
    default:
      return nullptr;
  }
}

// Symbols whose apostrophe is a prime, not an accent.
bool IsSymbol(std::string_view word) { return word == "phi" || word == "Phi"; }

// The e of these words is closed, and takes the acute accent.
bool TakesAcute(std::string_view word) {
  return word == "ne" || word == "se" || word == "Ne" || word == "Se" ||
         (word.size() > 3 && word.substr(word.size() - 3) == "che");
}

}  // namespace

std::string WithAccents(std::string_view typed) {
  std::string out;
  out.reserve(typed.size() + 8);
  std::size_t wordStart = 0;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    const char c = typed[i];
    const bool accent =
        c == '\'' && i > wordStart && (i + 1 == typed.size() || !IsLetter(typed[i + 1]));
    const std::string_view word =
        accent ? typed.substr(wordStart, i - wordStart) : std::string_view();
    if (!IsLetter(c)) wordStart = i + 1;
    if (accent) {
      const char* replacement = IsSymbol(word) ? nullptr : Accented(typed[i - 1], TakesAcute(word));
      if (replacement != nullptr) {
        out.pop_back();
        out += replacement;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace morv
