#pragma once

// The [verification] table of a case file, read the same way for a cross-section and for the
// dialogue's slope, by `morv check` and by `morv search`.

#include <toml++/toml.h>

#include <string>

#include "case/section_case.h"

namespace morv {

// Which slope the table verifies: the dialogue's has no vertical seismic force.
enum class VerifiedSlope { CrossSection, DialogueSlope };

// Reads the table at `node` and works out its combinations, `required` being the factor the
// standard "none" compares with. Throws CaseError with the file, the line and the
// column of the key at fault.
CaseVerification ReadVerificationTable(const toml::node& node, const std::string& name,
                                       double required, VerifiedSlope slope);

}  // namespace morv
