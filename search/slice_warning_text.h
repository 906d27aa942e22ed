#pragma once

// A slice's warning in the words every output uses, the check's table and JSON, the search's
// text and JSON and the calculation report alike: "m_alpha = 0.153 < 0.2 nella striscia 4".

#include <string>

#include "section/methods.h"

namespace morv {

std::string SliceWarningText(const section::SliceWarning& warning);

}  // namespace morv
