#include "core/bishop.h"

#include <algorithm>

#include "core/constants.h"
#include "core/real.h"

namespace morv {
namespace {

// A pass stops at the first divisor that is zero; the iteration reports it instead of the
// error stop, so that the user can correct the sections.
struct PassStopped {
  ZeroDivisor divisor;
};

Extended Over(Extended dividend, Extended divisor, ZeroDivisor which) {
  if (divisor == 0) throw PassStopped{which};
  return dividend / divisor;
}

void ComputeInclinations(SectionTable& t) {
  for (float n = 1; IsStrip(n, t); n = NextNumber(n)) {
    const int s = Slot(n);
    const int next = Slot(NextNumber(n));
    // Positive where the slip surface falls as x grows.
    t.i[s] = Store(
        ArcTangent(Over(Ext(t.zb[s]) - t.zb[next], Ext(t.X[next]) - t.X[s], ZeroDivisor::SameX)));
  }
}

void ComputeStrip(SectionTable& t, int s, int next, float C) {
  const float dx = Store(Ext(t.X[next]) - t.X[s]);
  // Mean height of soil above the slip surface, the operations in the order of the method.
  const float zm = Store((((Ext(t.za[s]) - t.zb[next]) - t.zb[s]) + t.za[next]) / 2);
  const float Ytm = Store((Ext(t.Yt[s]) + t.Yt[next]) / 2);
  const float cm = Store((Ext(t.c[s]) + t.c[next]) / 2);
  const float qm = Store((Ext(t.q[s]) + t.q[next]) / 2);
  // Mean height of the water table above the slip surface.
  const float um = Store((((Ext(t.zu[s]) - t.zb[next]) - t.zb[s]) + t.zu[next]) / 2);
  float phim = Store((Ext(t.fPrime[s]) + t.fPrime[next]) / 2);
  phim = Store((Ext(phim) * kGeneralHalfTurn) / 180);
  const float i = t.i[s];

  // Driving force: weight and load along the slip surface, then the seismic push.
  t.Fs[s] = Store(((Ext(zm) * Ytm) * Sine(i) + qm) * dx);
  t.Fs[s] = Store((Ext(dx) * C) * ((Ext(zm) * Ytm) * Cosine(i) + qm) + t.Fs[s]);
  t.sumFs = Store(Ext(t.Fs[s]) + t.sumFs);

  // Resisting force: cohesion and friction under the effective weight, over Bishop's A.
  float T = Store(Ext(dx) * cm + (Tangent(phim) * dx) * (((Ext(zm) * Ytm) - Ext(kYa) * um) + qm));
  const float A =
      Store(Cosine(i) * (Over(Tangent(i) * Tangent(phim), t.k, ZeroDivisor::ZeroK) + 1));
  T = Store(Over(T, A, ZeroDivisor::ZeroA));
  t.Fr[s] = T;
  t.sumFr = Store(Ext(t.sumFr) + T);
}

}  // namespace

PassResult BishopPass(SectionTable& t, float C) {
  try {
    ComputeInclinations(t);
    t.sumFs = 0;
    t.sumFr = 0;
    if (!IsStrip(1, t)) throw PassStopped{ZeroDivisor::NoStrip};
    for (float n = 1; IsStrip(n, t); n = NextNumber(n)) {
      ComputeStrip(t, Slot(n), Slot(NextNumber(n)), C);
    }
    // The ratio cut toward minus infinity to four decimals.
    const Extended cut = Floor(Over(10000 * Ext(t.sumFr), t.sumFs, ZeroDivisor::ZeroSumOfFs));
    return PassResult{true, Store(cut / 10000), ZeroDivisor::NoStrip};
  } catch (const PassStopped& stopped) {
    return PassResult{false, 0, stopped.divisor};
  }
}

BishopOutcome IterateBishop(SectionTable& t, float C, const std::function<void()>& beforePass) {
  BishopOutcome outcome;
  // Every k a pass has been computed with. The pass depends on k alone, so a k' that is
  // already here starts the same passes over again.
  std::vector<float> visited;
  for (;;) {
    if (beforePass) beforePass();
    const PassResult pass = BishopPass(t, C);
    if (!pass.finished) {
      outcome.end = IterationEnd::DivisionByZero;
      outcome.divisor = pass.divisor;
      return outcome;
    }
    ++outcome.passes;
    outcome.kPrime = pass.kPrime;
    if (pass.kPrime == t.k) {
      outcome.end = IterationEnd::Converged;
      return outcome;
    }
    visited.push_back(t.k);
    const auto again = std::find(visited.begin(), visited.end(), pass.kPrime);
    if (again != visited.end()) {
      outcome.end = IterationEnd::Cycled;
      outcome.cycle.assign(again, visited.end());
      return outcome;
    }
    if (outcome.passes == kMostPasses) {
      outcome.end = IterationEnd::Capped;
      return outcome;
    }
    t.k = pass.kPrime;
  }
}

}  // namespace morv
