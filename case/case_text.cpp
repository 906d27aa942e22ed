#include "case/case_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_descriptor.h"
#include "system/guarded_files.h"
#include "system/system_reason.h"

namespace morv {

namespace {

// The reason of a failed open or read, in brackets; a loop of symbolic links is named so,
// since "not readable" alone would send the user looking at the file's rights.
std::string ReasonOf(int error) { return " (" + SystemReason(error) + ")"; }

std::string WhyNotOpened(int error) {
  switch (error) {
    case ENOENT:
      return " (non esiste)";
    case EACCES:
      return " (permesso negato)";
    default:
      return ReasonOf(error);
  }
}

// What a file that is not a regular one is, for the message.
std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "e' una cartella";
  if (S_ISFIFO(mode)) return "e' una pipe";
  if (S_ISSOCK(mode)) return "e' un socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "e' un dispositivo";
  return "non e' un file regolare";
}

bool BareKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '+' || c == ':';
}

// Where the scan of a text stands: the byte, and the line and the column (in characters) of it.
struct Cursor {
  std::string_view text;
  std::size_t at = 0;
  int line = 1;
  int column = 1;

  bool Done() const { return at >= text.size(); }
  char Peek() const { return text[at]; }
  bool At(std::string_view word) const { return text.substr(at).starts_with(word); }
  void Step() {
    const unsigned char byte = static_cast<unsigned char>(text[at++]);
    if (byte == '\n') {
      ++line;
      column = 1;
    } else if ((byte & 0xC0) != 0x80) {
      ++column;
    }
  }
  void Skip(std::size_t bytes) {
    for (std::size_t i = 0; i < bytes && !Done(); ++i) Step();
  }
  // Past a string that opens here with `quote` (one character or three), to its end or the
  // text's; a basic string's backslash takes the next character with it.
  void SkipString(std::string_view quote) {
    const bool basic = quote.front() == '"';
    const bool multiline = quote.size() == 3;
    Skip(quote.size());
    while (!Done() && !At(quote)) {
      if (!multiline && Peek() == '\n') return;
      if (basic && Peek() == '\\') Step();
      if (!Done()) Step();
    }
    Skip(quote.size());
  }
};

}  // namespace

std::string DeepKeyRefusal(std::string_view text, const std::string& name) {
  Cursor cursor{text};
  int parts = 0;          // of the dotted chain being read
  bool afterDot = false;  // the chain waits for its next part
  while (!cursor.Done()) {
    const char c = cursor.Peek();
    if (c == ' ' || c == '\t') {
      cursor.Step();
      continue;
    }
    const bool part = BareKeyCharacter(c) || c == '"' || c == '\'';
    if (part && !cursor.At("\"\"\"") && !cursor.At("'''")) {
      parts = afterDot ? parts + 1 : 1;
      afterDot = false;
      if (parts > kMostKeyParts)
        return name + ":" + std::to_string(cursor.line) + ":" + std::to_string(cursor.column) +
               ": chiave di piu' di " + std::to_string(kMostKeyParts) + " parti separate da punti";
      if (c == '"' || c == '\'')
        cursor.SkipString(std::string_view(&c, 1));
      else
        while (!cursor.Done() && BareKeyCharacter(cursor.Peek())) cursor.Step();
      continue;
    }
    if (c == '.' && parts > 0 && !afterDot) {
      afterDot = true;
      cursor.Step();
      continue;
    }
    parts = 0;
    afterDot = false;
    if (c == '#') {
      while (!cursor.Done() && cursor.Peek() != '\n') cursor.Step();
    } else if (cursor.At("\"\"\"") || cursor.At("'''")) {
      cursor.SkipString(cursor.text.substr(cursor.at, 3));
    } else {
      cursor.Step();
    }
  }
  return {};
}

std::string CaseTextRefusal(const std::string& text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // U+0080 to U+009F, the second set of control characters, are 0xC2 0x80 to 0xC2 0x9F.
    const bool secondControls =
        byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || secondControls)
      return "il testo contiene un carattere di controllo (a capo, tabulazione, escape...)";
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  if (characters > kLongestCaseText)
    return "al massimo " + std::to_string(kLongestCaseText) + " caratteri";
  return {};
}

namespace {

// What the file is called in the messages, and whether it may be empty.
struct TextFileKind {
  const char* noun;
  bool emptyAllowed;
  const char* guard;
};
constexpr TextFileKind kCaseFile{"file del caso", false, "il file del caso "};
constexpr TextFileKind kProjectFile{"file del progetto", true, "il file del progetto "};

std::optional<std::string> ReadTextFile(const std::string& path, const TextFileKind& kind,
                                        std::string& why, TextFileFault& fault) {
  const std::string noun = kind.noun;
  fault = TextFileFault::Unreadable;
  // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    why = path + ": " + noun + " non leggibile" + WhyNotOpened(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    why = path + ": " + noun + " non leggibile" + ReasonOf(errno);
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    why = path + ": " + KindOf(status.st_mode) + ", non un " + noun;
    return std::nullopt;
  }
  fault = TextFileFault::Refused;
  if (status.st_size > kLargestCaseBytes) {
    why = path + ": " + noun + " troppo grande (" + std::to_string(status.st_size / (1024 * 1024)) +
          " MB; un " + noun + " sta in al piu' " +
          std::to_string(kLargestCaseBytes / (1024 * 1024)) + " MB)";
    return std::nullopt;
  }
  // Read, the file is the run's input, which no output of the run may replace.
  GuardFile(status.st_dev, status.st_ino, kind.guard + path, path);
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fault = TextFileFault::Unreadable;
      why = path + ": " + noun + " non leggibile" + ReasonOf(errno);
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same bound.
    if (static_cast<long long>(text.size()) > kLargestCaseBytes) {
      why = path + ": " + noun + " troppo grande (un " + noun + " sta in al piu' " +
            std::to_string(kLargestCaseBytes / (1024 * 1024)) + " MB)";
      return std::nullopt;
    }
  }
  if (!kind.emptyAllowed && text.find_first_not_of(" \t\r\n") == std::string::npos) {
    why = path + ": il " + noun + " e' vuoto";
    return std::nullopt;
  }
  why = DeepKeyRefusal(text, path);
  if (!why.empty()) return std::nullopt;
  fault = TextFileFault::None;
  return text;
}

}  // namespace

std::optional<std::string> ReadCaseFileText(const std::string& path, std::string& why) {
  TextFileFault fault = TextFileFault::None;
  return ReadTextFile(path, kCaseFile, why, fault);
}

std::optional<std::string> ReadProjectFileText(const std::string& path, std::string& why,
                                               TextFileFault& fault) {
  return ReadTextFile(path, kProjectFile, why, fault);
}

}  // namespace morv
