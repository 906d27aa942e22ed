#pragma once

// The `[project]` table read from a TOML document that a case reader has parsed already.

#include <toml++/toml.h>

#include <optional>
#include <string>

#include "search/project_table.h"

namespace morv {

// The table's texts; an unknown key, or a value that is neither a text nor (for the date) a
// date, is refused with its line and column in `why`, prefixed by `name`.
std::optional<ProjectCover> ProjectFromTable(const toml::table& table, const std::string& name,
                                             std::string& why);

}  // namespace morv
