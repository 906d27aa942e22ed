#pragma once

// Work spread over threads, for the searches of the dialogue's circle and of the cross-section
// alike. Items 0 to count-1 are handed out one at a time; whatever a worker computes goes into
// the item's own slot, so no result depends on which worker took which item, nor on how many
// workers there were.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morv {

// The threads to use when none were asked for: one for each core.
inline unsigned DefaultThreadCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// Calls work(item) for every item, on up to `threads` threads, the calling one included, and
// returns when all are done. The first exception of a worker stops the handing out of items
// and is thrown again here.
template <typename Work>
void ForEachItem(std::size_t count, unsigned threads, Work&& work) {
  if (count == 0) return;
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (;;) {
      const std::size_t item = next.fetch_add(1, std::memory_order_relaxed);
      if (item >= count) return;
      try {
        work(item);
      } catch (...) {
        const std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = std::current_exception();
        next = count;
      }
    }
  };
  const std::size_t helpers = threads > 1 ? std::min<std::size_t>(threads, count) - 1 : 0;
  {
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t index = 0; index < helpers; ++index) pool.emplace_back(worker);
    worker();
  }
  if (failure) std::rethrow_exception(failure);
}

// Items handed out in runs of `chunk`, for work so small that taking one item at a time
// would cost more than the item itself.
template <typename Work>
void ForEachItemInRuns(std::size_t count, std::size_t chunk, unsigned threads, Work&& work) {
  const std::size_t runs = (count + chunk - 1) / chunk;
  ForEachItem(runs, threads, [&](std::size_t run) {
    const std::size_t end = std::min(count, (run + 1) * chunk);
    for (std::size_t item = run * chunk; item < end; ++item) work(item);
  });
}

}  // namespace morv
