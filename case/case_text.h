#pragma once

// The text of a case file, read whole before it is parsed.

#include <cstddef>
#include <optional>
#include <string>

namespace morv {

// A case is a small text file, and nothing larger is read: a section of a hundred thousand
// vertices takes a few megabytes.
inline constexpr long long kLargestCaseBytes = 16LL * 1024 * 1024;

// The whole text of the case at `path`; or none, with the reason in Italian in `why`, beginning
// with the path: a file that cannot be opened, a folder, a pipe or a device (refused at once,
// never waited on), an empty file, or one larger than kLargestCaseBytes.
std::optional<std::string> ReadCaseFileText(const std::string& path, std::string& why);

// The longest text a case may give (a description, a name, a line of the cover), in characters.
inline constexpr std::size_t kLongestCaseText = 255;

// Why a text of the case cannot be printed as it stands, or nothing: a control character (a
// line end, a tab, an escape that a terminal would obey) or more than kLongestCaseText
// characters, which no table, cover or page of the program can hold.
std::string CaseTextRefusal(const std::string& text);

}  // namespace morv
