#pragma once

// The counts a search states where nothing was admissible, read back from its message:
// "... (8000 provati: 5200 con raggio troppo piccolo, 2800 escono in aria)", or for a
// cross-section "... (cerchi, 9261 provati: ...; superfici non circolari, 3600 provate: ...)".

#include <cstdint>
#include <map>
#include <string>

namespace morv::test {

struct StatedTries {
  std::uint64_t tried = 0;
  std::map<std::string, std::uint64_t> refused;  // by the words of the reason
  bool read = false;                             // the text had the expected shape

  std::uint64_t RefusedTotal() const {
    std::uint64_t total = 0;
    for (const auto& [words, count] : refused) total += count;
    return total;
  }
};

// "8000 provati: 5200 con raggio troppo piccolo, 2800 escono in aria", or "0 provati".
inline StatedTries ReadTries(const std::string& text) {
  StatedTries stated;
  std::size_t used = 0;
  try {
    stated.tried = std::stoull(text, &used);
  } catch (...) {
    return stated;
  }
  const std::size_t colon = text.find(": ", used);
  const std::string word =
      text.substr(used, colon == std::string::npos ? std::string::npos : colon - used);
  if (word != " provati" && word != " provate") return stated;
  stated.read = true;
  if (colon == std::string::npos) return stated;
  std::size_t at = colon + 2;
  while (at < text.size()) {
    std::size_t end = text.find(", ", at);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(at, end - at);
    const std::size_t space = item.find(' ');
    if (space == std::string::npos) {
      stated.read = false;
      return stated;
    }
    stated.refused[item.substr(space + 1)] += std::stoull(item.substr(0, space));
    at = end + 2;
  }
  return stated;
}

// What follows `lead` in the message, between the parenthesis that opens right after it and
// the last one of the line.
inline std::string Parenthesised(const std::string& message, const std::string& lead) {
  const std::size_t start = message.find(lead + " (");
  const std::size_t end = message.rfind(')');
  if (start == std::string::npos || end == std::string::npos) return "";
  const std::size_t open = start + lead.size() + 2;
  return end > open ? message.substr(open, end - open) : "";
}

// The kinds of a cross-section's message, each by its name: "cerchi" and "superfici non
// circolari".
inline std::map<std::string, StatedTries> ReadKinds(const std::string& parenthesised) {
  std::map<std::string, StatedTries> kinds;
  std::size_t at = 0;
  while (at < parenthesised.size()) {
    std::size_t end = parenthesised.find("; ", at);
    if (end == std::string::npos) end = parenthesised.size();
    const std::string part = parenthesised.substr(at, end - at);
    const std::size_t comma = part.find(", ");
    if (comma != std::string::npos)
      kinds[part.substr(0, comma)] = ReadTries(part.substr(comma + 2));
    at = end + 2;
  }
  return kinds;
}

}  // namespace morv::test
