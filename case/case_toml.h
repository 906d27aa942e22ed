#pragma once

// The case read from a TOML document that a reader of a wider case (the search's) has parsed
// already and taken its own tables from.

#include <toml++/toml.h>

#include <string>

#include "case/section_case.h"

namespace morv {

// As ReadSectionCaseText, over the parsed document; every place stays that of the file.
SectionCase ReadSectionCaseTable(const toml::table& root, const std::string& name,
                                 Surfaces surfaces = Surfaces::Required);

}  // namespace morv
