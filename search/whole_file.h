#pragma once

#include <filesystem>
#include <string>

namespace morv {

// Writes the file whole or not at all: the bytes go to a temporary name beside it, which is
// renamed to the file's name once they are all written. Returns false with the reason, in
// Italian, in `why`.
bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes, std::string& why);

}  // namespace morv
