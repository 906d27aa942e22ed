#pragma once

#include <string>

namespace morv {

// A limit as the messages and reports write it, with the decimals given: 6 as "6", 1.3 as
// "1.3" or "1.30". The texts are built from the limit itself, so a text can never name
// another value than the one that is checked.
std::string LimitText(float limit, int decimals = 0);

}  // namespace morv
