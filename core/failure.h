#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace morv {

// The messages of the error stop.
namespace message {
inline constexpr std::string_view kDivisionByZero = "Divisione per zero";
inline constexpr std::string_view kOverflow = "Overflow";
inline constexpr std::string_view kIllegalCall = "Chiamata di funzione non lecita";
inline constexpr std::string_view kIndexOutOfRange = "Indice fuori limite";
inline constexpr std::string_view kUnknownError = "Errore non visualizzabile";
}  // namespace message

// A failure that ends the program through the error stop. It is thrown where the failure
// happens and caught by the run driver, which shows the error stop and ends the run; this
// keeps the arithmetic and the archive channel free of any screen.
struct Failure {
  std::string message;
  // Identifies the failing step on the error stop's line.
  std::source_location where;
};

// The one way to raise a failure.
[[noreturn]] void Fail(std::string_view message,
                       std::source_location where = std::source_location::current());

}  // namespace morv
