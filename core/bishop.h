#pragma once

#include <functional>
#include <vector>

#include "core/section_table.h"

namespace morv {

// The divisor that was zero when a pass could not be finished.
enum class ZeroDivisor {
  NoStrip,      // fewer than two sections: no strip and no driving force
  SameX,        // two neighbouring sections at the same x
  ZeroK,        // a previous pass returned k' = 0
  ZeroA,        // a strip whose A is 0
  ZeroSumOfFs,  // the driving forces add up to 0
};

// How the iteration on k ended.
enum class IterationEnd {
  Converged,       // a pass returned the k it was computed with
  Cycled,          // a pass returned a k of an earlier pass: the passes would repeat forever
  Capped,          // no agreement within the largest number of passes
  DivisionByZero,  // a pass divided by zero
};

struct BishopOutcome {
  IterationEnd end = IterationEnd::Converged;
  int passes = 0;
  // The k' of the last finished pass.
  float kPrime = 0;
  // Cycled only: the values of k that come back, in the order the passes visit them.
  std::vector<float> cycle;
  // DivisionByZero only.
  ZeroDivisor divisor = ZeroDivisor::NoStrip;
};

// The largest number of passes before the iteration is given up.
inline constexpr int kMostPasses = 100;

// The result of one pass: k', or the divisor that stopped it.
struct PassResult {
  bool finished = false;
  float kPrime = 0;
  ZeroDivisor divisor = ZeroDivisor::NoStrip;
};

// One pass of Bishop's simplified method with the current k of the table: i, Fs and Fr of
// every strip and the two sums are written into the table; k itself is not changed.
PassResult BishopPass(SectionTable& table, float C);

// Passes from the table's k until a pass returns the k it was computed with. `beforePass`
// runs before each pass (the screen is redrawn there). On convergence the table's k is the
// converged value; otherwise it is the k that the last finished pass was computed with.
BishopOutcome IterateBishop(SectionTable& table, float C,
                            const std::function<void()>& beforePass = {});

}  // namespace morv
