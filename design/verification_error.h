#pragma once

#include <stdexcept>
#include <string>

namespace morv::design {

// Why a request cannot be checked, in Italian, with the key it concerns ("margin", "ag" ...).
class VerificationError : public std::runtime_error {
 public:
  VerificationError(std::string key, const std::string& reason)
      : std::runtime_error(reason), key(std::move(key)) {}
  std::string key;
};

}  // namespace morv::design
