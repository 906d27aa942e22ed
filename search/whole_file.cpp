#include "search/whole_file.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace morv {

namespace {

bool WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, const std::string& bytes, std::string& why) {
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(getpid());
  std::error_code error;
  if (!WriteAll(temporary, bytes)) {
    why = path.string() + ": file non scrivibile";
    std::filesystem::remove(temporary, error);
    return false;
  }
  std::filesystem::rename(temporary, path, error);
  if (error) {
    why = path.string() + ": " + error.message();
    std::filesystem::remove(temporary, error);
    return false;
  }
  return true;
}

}  // namespace morv
