#pragma once

#include <string_view>

namespace morv {

// The message with which the archive channel stops when it is asked to open a file of this
// name (code page 437), for what the name alone settles before the disk is looked at: an
// empty name, an old device name, a character no path can hold. Empty when the name itself
// is fine. A case file of the search asks the same question, so that the dialogue it
// replays never stops at its first report.
std::string_view ArchiveNameRefusal(std::string_view fileName);

}  // namespace morv
