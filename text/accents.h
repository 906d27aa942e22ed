#pragma once

// Italian as a typewriter writes it, "e'" and "piu'", set with its accents, "è" and "più", in
// UTF-8: the program's own texts written for the 80-column outputs, when they go into a
// document that can set them.

#include <string>
#include <string_view>

namespace morv {

// Every word that ends in a vowel and an apostrophe, with no letter after it, takes the
// accented vowel: grave, but acute on the e of "perché", "né" and their kin. The prime of a
// symbol (phi', c') is left as it is, and so is an elision ("dell'argilla").
std::string WithAccents(std::string_view typed);

}  // namespace morv
