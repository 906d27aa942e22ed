#pragma once

// Work spread over threads: items 0 to count-1 are handed out one at a time to `threads`
// workers. Whatever a worker computes goes into the item's own slot, so the result does not
// depend on which worker took which item, nor on their number.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morv {

// The threads to use when none were asked for: one for each core.
unsigned DefaultThreadCount();

// Calls work(item) for every item, on up to `threads` threads, and returns when all are done.
// An exception of a worker stops the handing out of items and is thrown again here, on the
// calling thread.
template <typename Work>
void ForEachItem(std::size_t count, unsigned threads, Work&& work) {
  if (count == 0) return;
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (;;) {
      const std::size_t item = next.fetch_add(1);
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
  std::vector<std::jthread> pool;
  for (std::size_t index = 0; index < helpers; ++index) pool.emplace_back(worker);
  worker();
  pool.clear();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace morv
