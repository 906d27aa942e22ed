#pragma once

// The project a report belongs to, for the cover of the calculation report and of the
// archive's PDF.

#include <string>

namespace morv {

// The project a report belongs to, from the `[project]` table of a case or project file, for
// the cover. Every text is UTF-8 and may be empty; the date is the one to print.
struct ProjectCover {
  bool given = false;  // false: the archive's own cover only
  std::string title, site, client, designer, date;
  std::string version;  // MORV's
};

}  // namespace morv
