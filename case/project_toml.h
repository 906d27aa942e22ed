#pragma once

// The `[project]` table read from a TOML document that a case reader has parsed already.

#include <toml++/toml.h>

#include <optional>
#include <string>

#include "case/project_table.h"

namespace morv {

// The table's texts; an unknown key, or a value that is neither a text nor (for the date) a
// date, is refused with its line and column in `why`, prefixed by `name`. The date stays empty
// when the table gives none, so that what a case holds can be told from the day it is read.
std::optional<ProjectCover> ProjectFromTable(const toml::table& table, const std::string& name,
                                             std::string& why);

}  // namespace morv
