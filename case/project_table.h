#pragma once

// The `[project]` table that a case or project file may hold: the title, site, client,
// designer and date that a report's cover gives. Every key is optional.

#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "case/case_text.h"
#include "drawing/cover_data.h"

namespace morv {

// The day a report carries when its project names none: the day of SOURCE_DATE_EPOCH when it
// is set, so that a report made twice is the same file, otherwise today; as "GG/MM/AAAA".
std::string ReportDate();
std::string DateText(std::time_t when);

// The keys of the table that hold a text, in the table's order, each with its text: what the
// outputs of a case keep of its project.
std::vector<std::pair<std::string, std::string>> ProjectKeys(const ProjectCover& project);

// The project file of `morv print --project`: a TOML file whose only table of its own is
// `[project]`. A file without one gives the cover without a table; a refusal leaves the
// reason, with its line and column, in `why`, and in `fault` whether the file could not be read
// at all (missing, no regular file) or what it holds is refused.
std::optional<ProjectCover> ReadProjectFile(const std::string& path, std::string& why,
                                            TextFileFault* fault = nullptr);

}  // namespace morv
