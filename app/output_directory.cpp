#include "app/output_directory.h"

#include <filesystem>
#include <iostream>
#include <system_error>

namespace morv {

bool MakeOutputDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!error) return true;
  std::cerr << "morv: cartella " << directory << ": " << error.message() << "\n";
  return false;
}

}  // namespace morv
