#pragma once

// Where a refusal of a case file points: the file's name, the line and the column of the key
// or value refused, in the "NAME:LINE:COLUMN: " form that editors jump to.

#include <toml++/toml.h>

#include <string>

namespace morv {

// "NAME:LINE:COLUMN: ". The top table has no line of its own: a place missing from the parse
// is taken as the file's start, 1:1.
std::string PlaceIn(const std::string& name, const toml::source_region& where);

// The refusal of a file that is no TOML at all, with toml++'s own words in brackets.
std::string NotToml(const std::string& name, const toml::parse_error& error);

}  // namespace morv
