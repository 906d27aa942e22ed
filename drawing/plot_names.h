#pragma once

// The names of the drawings that `--plots DIR` writes and `morv print --plots DIR` finds
// again: the report's ordinal in its archive and the method, "001-circolare", "002-generale".

#include <cstdio>
#include <string>

#include "archive/archive_reader.h"

namespace morv {

// The drawing of the archive's `ordinal`-th report, of a circular or a general analysis,
// without its ending.
inline std::string PlotName(int ordinal, ReportKind kind) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d-%s", ordinal,
                kind == ReportKind::General ? "generale" : "circolare");
  return name;
}

}  // namespace morv
