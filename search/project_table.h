#pragma once

// The `[project]` table of a case or project file: the title, site, client, designer and date
// that a report's cover gives. Every key is optional.

#include <ctime>
#include <optional>
#include <string>

#include "drawing/drawing.h"

namespace morv {

// The day a report carries when its project names none: the day of SOURCE_DATE_EPOCH when it
// is set, so that a report made twice is the same file, otherwise today; as "GG/MM/AAAA".
std::string ReportDate();
std::string DateText(std::time_t when);

// A file that holds a `[project]` table and nothing else of its own; the cover without a table
// when it holds none.
std::optional<ProjectCover> ReadProjectFile(const std::string& path, std::string& why);

}  // namespace morv
