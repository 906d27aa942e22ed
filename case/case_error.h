#pragma once

// What is wrong with a case file, in Italian, with the file's name and the line and column
// where the file has them: "sezione.toml:12:7: phi: l'angolo d'attrito va da 0 a 60 gradi".
// Every reader of every kind of case throws this one error, and every command answers it
// with exit code 65.

#include <stdexcept>

namespace morv {

class CaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace morv
