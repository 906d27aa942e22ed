#include "archive/archive_name.h"

#include <algorithm>
#include <array>

#include "archive/archive_messages.h"

namespace morv {

namespace {

// The old device names: a name that opens with one of them and a colon meant the device,
// which this program has none of.
bool NamesDevice(std::string_view fileName) {
  static constexpr std::array<std::string_view, 9> kDevices = {
      "KYBD:", "SCRN:", "CONS:", "COM1:", "COM2:", "LPT1:", "LPT2:", "LPT3:", "PIPE:"};
  return std::any_of(kDevices.begin(), kDevices.end(), [&](std::string_view device) {
    if (fileName.size() < device.size()) return false;
    for (std::size_t i = 0; i < device.size(); ++i) {
      char typed = fileName[i];
      if (typed >= 'a' && typed <= 'z') typed = static_cast<char>(typed - 'a' + 'A');
      if (typed != device[i]) return false;
    }
    return true;
  });
}

}  // namespace

std::string_view ArchiveNameRefusal(std::string_view fileName) {
  if (fileName.empty()) return message::kBadFileNumber;
  if (NamesDevice(fileName)) return "Periferica non disponibile";
  // Code page 437 has no character that becomes a zero byte in the system's encoding but
  // the zero itself, which ends every path the system is given.
  if (fileName.find('\0') != std::string_view::npos) return message::kBadFileName;
  return {};
}

}  // namespace morv
