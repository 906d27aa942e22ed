#pragma once

// Work spread over threads, for the searches of the dialogue's circle and of the cross-section
// alike. Items 0 to count-1 are handed out one at a time; whatever a worker computes goes into
// the item's own slot, so no result depends on which worker took which item, nor on how many
// workers there were.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morv {

// The threads to use when none were asked for: one for each core. The browser's build has no
// threads: its page is served without the cross-origin isolation that shared memory needs, so
// each of its workers runs the engine on the one thread it has.
inline unsigned DefaultThreadCount() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  return 1;
#else
  return std::max(1u, std::thread::hardware_concurrency());
#endif
}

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
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // Without threads the calling one does every item, whatever was asked.
  static_cast<void>(threads);
  worker();
#else
  const std::size_t helpers = threads > 1 ? std::min<std::size_t>(threads, count) - 1 : 0;
  {
    std::vector<std::jthread> pool;
    pool.reserve(helpers);
    for (std::size_t index = 0; index < helpers; ++index) pool.emplace_back(worker);
    worker();
  }
#endif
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

// Things counted by their kind, an enumeration of `kKinds` values from 0: the surfaces a search
// tried, by why each was refused or taken.
template <typename Kind, std::size_t kKinds>
class CountsByKind {
 public:
  static constexpr std::size_t kCount = kKinds;
  void Count(Kind kind, std::uint64_t more = 1) { counts_[static_cast<std::size_t>(kind)] += more; }
  std::uint64_t operator[](Kind kind) const { return counts_[static_cast<std::size_t>(kind)]; }
  std::uint64_t Total() const {
    std::uint64_t total = 0;
    for (const std::uint64_t count : counts_) total += count;
    return total;
  }
  CountsByKind& operator+=(const CountsByKind& other) {
    for (std::size_t index = 0; index < kKinds; ++index) counts_[index] += other.counts_[index];
    return *this;
  }

 private:
  std::array<std::uint64_t, kKinds> counts_{};
};

// The counts of several workers added up: each worker counts alone and adds once per item of
// work, and sums of whole numbers do not depend on the order of their terms, so the total is
// the same on any number of threads.
template <typename Counts, typename Kind>
class SharedCounts {
 public:
  void Add(const Counts& more) {
    for (std::size_t index = 0; index < Counts::kCount; ++index)
      if (const std::uint64_t count = more[static_cast<Kind>(index)]) counts_[index] += count;
  }
  void Count(Kind kind) { ++counts_[static_cast<std::size_t>(kind)]; }
  Counts Total() const {
    Counts total;
    for (std::size_t index = 0; index < Counts::kCount; ++index)
      total.Count(static_cast<Kind>(index), counts_[index]);
    return total;
  }

 private:
  std::array<std::atomic<std::uint64_t>, Counts::kCount> counts_{};
};

}  // namespace morv
