#pragma once

// The text of a case file, read whole before it is parsed.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morv {

// A case is a small text file, and nothing larger is read: a section of a hundred thousand
// vertices takes a few megabytes.
inline constexpr long long kLargestCaseBytes = 16LL * 1024 * 1024;

// The whole text of the case at `path`; or none, with the reason in Italian in `why`, beginning
// with the path: a file that cannot be opened, a folder, a pipe or a device (refused at once,
// never waited on), an empty file, one larger than kLargestCaseBytes, or one with a dotted key
// too deep for the parser (DeepKeyRefusal). The file is guarded for the rest of the run, so
// that no output of the run replaces it.
std::optional<std::string> ReadCaseFileText(const std::string& path, std::string& why);

// Why a text file of the run was not read: it could not be (missing, not a regular file, a
// failed read), or what it holds is refused (empty where that is refused, too large, too deep).
enum class TextFileFault { None, Unreadable, Refused };

// The same, for the project file of a PDF's cover, which may be empty; `fault` tells which
// kind of refusal `why` holds.
std::optional<std::string> ReadProjectFileText(const std::string& path, std::string& why,
                                               TextFileFault& fault);

// The most parts a dotted key may have (`a.b.c` has three), in a key or a table's header. A
// case needs a handful; the bound keeps a hostile key from exhausting the parser's stack.
inline constexpr int kMostKeyParts = 64;

// The refusal of a text with a dotted key of more than kMostKeyParts parts, at the part that
// is one too many: "NAME:LINE:COLUMN: reason"; or "" when there is none. Strings and comments
// are skipped, so only keys (and numbers, of two parts at most) are counted.
std::string DeepKeyRefusal(std::string_view text, const std::string& name);

// The longest text a case may give (a description, a name, a line of the cover), in characters.
inline constexpr std::size_t kLongestCaseText = 255;

// Why a text of the case cannot be printed as it stands, or nothing: a control character (a
// line end, a tab, an escape that a terminal would obey) or more than kLongestCaseText
// characters, which no table, cover or page of the program can hold.
std::string CaseTextRefusal(const std::string& text);

}  // namespace morv
