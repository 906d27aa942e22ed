#include "case/case_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "system/file_descriptor.h"

namespace morv {

namespace {

std::string WhyNotOpened(int error) {
  switch (error) {
    case ENOENT: return " (non esiste)";
    case EACCES: return " (permesso negato)";
    default: return "";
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

}  // namespace

std::string CaseTextRefusal(const std::string& text) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(text[i]);
    // U+0080 to U+009F, the second set of control characters, are 0xC2 0x80 to 0xC2 0x9F.
    const bool secondControls = byte == 0xC2 && i + 1 < text.size() &&
                                static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    if (byte < 0x20 || byte == 0x7F || secondControls)
      return "il testo contiene un carattere di controllo (a capo, tabulazione, escape...)";
    if ((byte & 0xC0) != 0x80) ++characters;
  }
  if (characters > kLongestCaseText)
    return "al massimo " + std::to_string(kLongestCaseText) + " caratteri";
  return {};
}

std::optional<std::string> ReadCaseFileText(const std::string& path, std::string& why) {
  // Without O_NONBLOCK, opening a pipe would wait for a writer that may never come.
  const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) {
    why = path + ": file del caso non leggibile" + WhyNotOpened(errno);
    return std::nullopt;
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    why = path + ": file del caso non leggibile";
    return std::nullopt;
  }
  if (!S_ISREG(status.st_mode)) {
    why = path + ": " + KindOf(status.st_mode) + ", non un file del caso";
    return std::nullopt;
  }
  if (status.st_size > kLargestCaseBytes) {
    why = path + ": file del caso troppo grande (" +
          std::to_string(status.st_size / (1024 * 1024)) + " MB; un caso sta in al piu' " +
          std::to_string(kLargestCaseBytes / (1024 * 1024)) + " MB)";
    return std::nullopt;
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      why = path + ": file del caso non leggibile";
      return std::nullopt;
    }
    if (got == 0) break;
    text.append(buffer, static_cast<std::size_t>(got));
    // A file that grows while it is read is held to the same bound.
    if (static_cast<long long>(text.size()) > kLargestCaseBytes) {
      why = path + ": file del caso troppo grande (un caso sta in al piu' " +
            std::to_string(kLargestCaseBytes / (1024 * 1024)) + " MB)";
      return std::nullopt;
    }
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    why = path + ": il file del caso e' vuoto";
    return std::nullopt;
  }
  return text;
}

}  // namespace morv
