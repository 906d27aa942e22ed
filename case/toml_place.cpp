#include "case/toml_place.h"

namespace morv {

std::string PlaceIn(const std::string& name, const toml::source_region& where) {
  const auto line = where.begin.line == 0 ? 1u : where.begin.line;
  const auto column = where.begin.column == 0 ? 1u : where.begin.column;
  return name + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

std::string NotToml(const std::string& name, const toml::parse_error& error) {
  return PlaceIn(name, error.source()) + "il file non e' un TOML valido (" +
         std::string(error.description()) + ")";
}

}  // namespace morv
