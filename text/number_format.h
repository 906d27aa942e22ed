#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace morv {

// The plain number format: a sign position ("-" or a blank), at most 7 significant digits in
// fixed or exponent form, and one trailing blank. 0.5 is " .5 ", 1E7 is " 1E+07 ".
std::string FormatPlain(float value);

// The values through a picture of "#" digit positions and a ".", literal text copied as it
// stands: " ###.##" of 3.14159 is "   3.14".
std::string FormatPicture(std::string_view picture, std::initializer_list<float> values);

// k as the results screen writes it, without the blanks round it: "1.234567", "-.5".
std::string ShownCoefficient(float k);

}  // namespace morv
