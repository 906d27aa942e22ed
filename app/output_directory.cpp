#include "app/output_directory.h"

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "system/system_reason.h"

namespace morv {

bool MakeOutputDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!error) return true;
  // The one name already taken is something that is not a folder.
  const std::string reason =
      error.value() == EEXIST ? "esiste e non e' una cartella" : SystemReason(error.value());
  std::cerr << "morv: cartella " << directory << ": " << reason << "\n";
  return false;
}

}  // namespace morv
