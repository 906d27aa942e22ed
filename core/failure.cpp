#include "core/failure.h"

namespace morv {

void Fail(std::string_view message, std::source_location where) {
  throw Failure{std::string(message), where};
}

}  // namespace morv
