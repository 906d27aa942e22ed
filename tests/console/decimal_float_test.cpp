// The strtof conversion that the browser build uses for typed numbers, held to the standard
// library's conversion of the native build over many generated entries.

#include "text/decimal_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace morv {
namespace {

#if !MORV_FLOAT_FROM_STRTOF

void ExpectSameConversion(const std::string& text) {
  const DecimalFloat standard = NearestFloatByFromChars(text);
  const DecimalFloat fallback = NearestFloatByStrtof(text);
  EXPECT_EQ(fallback.outOfRange, standard.outOfRange) << text;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(fallback.value),
            std::bit_cast<std::uint32_t>(standard.value))
      << text << ": " << fallback.value << " against " << standard.value;
}

// The edges of the float range: the largest float and just beyond it, the smallest normal,
// the subnormals, the halfway point below the smallest subnormal, and zero.
TEST(DecimalFloat, EdgesOfTheRangeConvertAlike) {
  for (const char* text : {"340282346638528859811704183484516925440e0",
                           "34028235e31",
                           "34028236e31",
                           "3403e35",
                           "1e39",
                           "117549435e-46",
                           "11754942e-45",
                           "1e-38",
                           "1e-40",
                           "1401298464324817e-60",
                           "14e-46",
                           "8e-46",
                           "71e-47",
                           "7006e-49",
                           "70064923216240862e-62",
                           "70064923216240861e-62",
                           "7e-46",
                           "1e-46",
                           "1e-60",
                           "0e0",
                           "1e0",
                           "16777217e0",
                           "33554431e0",
                           "5e-1"}) {
    ExpectSameConversion(text);
  }
}

TEST(DecimalFloat, SubnormalsAreValuesAndOnlyZeroIsOutOfRangeBelow) {
  const DecimalFloat subnormal = NearestFloatByStrtof("1e-40");
  EXPECT_FALSE(subnormal.outOfRange);
  EXPECT_GT(subnormal.value, 0);
  EXPECT_TRUE(NearestFloatByStrtof("1e-46").outOfRange);
  EXPECT_TRUE(NearestFloatByStrtof("1e39").outOfRange);
}

// Digit strings of every length the entry can give, over exponents that reach beyond both
// ends of the range, and the ties of half a unit: the digits of a float's exact midpoint.
TEST(DecimalFloat, GeneratedEntriesConvertAlike) {
  std::mt19937_64 random(20240524);
  std::uniform_int_distribution<int> length(1, 17), digit(0, 9), exponent(-70, 45);
  for (int entry = 0; entry < 200'000; ++entry) {
    std::string text(1, static_cast<char>('1' + digit(random) % 9));
    for (int more = length(random) - 1; more > 0; --more)
      text += static_cast<char>('0' + digit(random));
    const int power = exponent(random) - static_cast<int>(text.size()) + 1;
    ExpectSameConversion(text + "e" + std::to_string(power));
    if (HasFailure()) return;
  }
  std::uniform_int_distribution<std::uint32_t> bits(1, 0x7f7fffffu);
  for (int entry = 0; entry < 20'000; ++entry) {
    // Within a hair of halfway between a float and the next one up, where a conversion
    // that rounds twice goes wrong.
    const float below = std::bit_cast<float>(bits(random));
    const double halfway =
        (static_cast<double>(below) +
         static_cast<double>(std::nextafter(below, std::numeric_limits<float>::infinity()))) /
        2;
    char text[40];
    std::snprintf(text, sizeof text, "%.17e", halfway);
    ExpectSameConversion(text);
    if (HasFailure()) return;
  }
}

#endif

}  // namespace
}  // namespace morv
