#pragma once

// Work done so far by a search, for a progress bar: `done` grows from 0 to `total`.

#include <atomic>
#include <cstddef>

namespace morv::section {

struct SearchProgress {
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> total{0};
};

inline void Advance(SearchProgress* progress, std::size_t units = 1) {
  if (progress != nullptr) progress->done.fetch_add(units, std::memory_order_relaxed);
}
inline void Expect(SearchProgress* progress, std::size_t units) {
  if (progress != nullptr) progress->total.fetch_add(units, std::memory_order_relaxed);
}

}  // namespace morv::section
