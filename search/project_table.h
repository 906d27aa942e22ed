#pragma once

// The project file of `morv print --project`: a TOML file that holds a `[project]` table.

#include <optional>
#include <string>

#include "drawing/drawing.h"
#include "section_case/project_table.h"

namespace morv {

// A file that holds a `[project]` table and nothing else of its own; the cover without a table
// when it holds none.
std::optional<ProjectCover> ReadProjectFile(const std::string& path, std::string& why);

}  // namespace morv
