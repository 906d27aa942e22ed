// The checked arithmetic: which results end the program through the error stop, and with
// which message.

#include "core/real.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/failure.h"

namespace morv {
namespace {

// The message of the failure that the operation raises, or "" when it raises none.
std::string FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const Failure& failure) {
    return failure.message;
  }
  return "";
}

struct FailingCase {
  std::string name;
  std::function<void()> operation;
  std::string_view message;
};

TEST(CheckedArithmetic, FailuresCarryTheirMessages) {
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended infinity = std::numeric_limits<Extended>::infinity();
  const std::vector<FailingCase> cases = {
      {"store beyond the largest float", [] { Store(Ext(FLT_MAX) * 2); }, message::kOverflow},
      {"store below the most negative", [] { Store(-Ext(FLT_MAX) * 2); }, message::kOverflow},
      {"store an infinity", [&] { Store(infinity); }, message::kOverflow},
      {"store a NaN", [&] { Store(nan); }, message::kIllegalCall},
      {"divide by zero", [] { Divide(1, 0); }, message::kDivisionByZero},
      {"divide zero by zero", [] { Divide(0, 0); }, message::kDivisionByZero},
      {"divide by minus zero", [] { Divide(1, -0.0L); }, message::kDivisionByZero},
      {"square root of a negative", [] { SquareRoot(-1e-30L); }, message::kIllegalCall},
      {"slot above 7", [] { Slot(7.5f); }, message::kIndexOutOfRange},
      {"slot below 0", [] { Slot(-0.6f); }, message::kIndexOutOfRange},
      {"slot of a huge value", [] { Slot(1e10f); }, message::kIndexOutOfRange},
      {"slot of a NaN", [] { Slot(std::nanf("")); }, message::kIndexOutOfRange},
  };
  for (const FailingCase& row : cases) {
    EXPECT_EQ(FailureOf(row.operation), row.message) << row.name;
  }
}

TEST(CheckedArithmetic, ValidResultsPassUnchanged) {
  // Rounding to single precision can bring a value just above the largest float back.
  EXPECT_EQ(Store(Ext(FLT_MAX) * (1 + 1e-9L)), FLT_MAX);
  // Underflow is no failure: the nearest small value, or 0.
  EXPECT_EQ(Store(1e-50L), 0.0f);
  EXPECT_EQ(Store(Ext(FLT_TRUE_MIN) * 1.2L), FLT_TRUE_MIN);
  EXPECT_EQ(Divide(1, 4), 0.25L);
  EXPECT_EQ(SquareRoot(0), 0.0L);
  EXPECT_EQ(SquareRoot(-0.0L), 0.0L);
  EXPECT_EQ(SquareRoot(6.25L), 2.5L);
}

// A formula widened at its first operand runs in extended precision and is rounded once:
// in single precision 2^24 + 1 - 2^24 would lose the 1.
TEST(CheckedArithmetic, FormulasRunInExtendedPrecision) {
  const float big = 16777216.0f;
  const float one = 1.0f;
  EXPECT_EQ(Store(Ext(big) + one - big), 1.0f);
}

TEST(Slot, RoundsToTheNearestWithHalvesToEven) {
  const std::vector<std::pair<float, int>> cases = {
      {0.0f, 0}, {0.5f, 0},  {1.5f, 2},  {2.5f, 2},  {3.5f, 4},
      {6.5f, 6}, {7.49f, 7}, {-0.4f, 0}, {-0.5f, 0}, {2.51f, 3},
  };
  for (const auto& [value, slot] : cases) EXPECT_EQ(Slot(value), slot) << "value " << value;
}

// The error stop names the step that failed, so the failure keeps the caller's place.
TEST(CheckedArithmetic, FailureKeepsThePlaceOfTheCall) {
  unsigned line = 0;
  try {
    // The line number is taken on the very line of the call.
    Divide((line = __LINE__, 1), 0);
    FAIL();
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.where.line(), line);
    EXPECT_NE(std::string(failure.where.file_name()).find("real_test.cpp"), std::string::npos);
  }
}

}  // namespace
}  // namespace morv
