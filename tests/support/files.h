#pragma once

// Whole-file reads and writes for the tests that look at what the program left on disk.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace morv::test {

// The bytes of a file as they stand, or "" when there is none to read: a missing file then
// fails the comparison that follows instead of stopping the test. The C library's reads are
// used because a stream throws on a directory, and the tests that look through /proc meet some.
inline std::string ReadBytes(const std::filesystem::path& path) {
  std::string bytes;
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
    std::fclose(file);
  }
  return bytes;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

}  // namespace morv::test
