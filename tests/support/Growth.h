#pragma once

#include <gtest/gtest.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "support/core/HeapMeter.h"

#if defined(__SANITIZE_THREAD__)
#define HALVORAN_UNDER_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define HALVORAN_UNDER_THREAD_SANITIZER 1
#endif
#endif

namespace halvoran::test_support {

inline bool& insideACostCheck() {
  static bool inside = false;
  return inside;
}

// The fixture of every check that times how a cost grows (`costRatio` refuses to run outside
// one). Under ThreadSanitizer such a check is skipped: there it would time the sanitizer (its
// shadow memory, its allocator mapping a large input's buffers afresh on every call), not the
// code. Every other build runs it.
class CostCheck : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef HALVORAN_UNDER_THREAD_SANITIZER
    GTEST_SKIP() << "ThreadSanitizer's time is not the code's";
#else
    insideACostCheck() = true;
#endif
  }
  void TearDown() override {
    insideACostCheck() = false;
  }
};

// From here on the heap keeps what the program frees, large blocks included, instead of giving
// it back to the system (a sanitizer's allocator ignores this and keeps its own). Otherwise a
// large input's blocks are fresh pages on every call while a small input's come from the heap:
// the large input would pay the system's first touch of its memory each time, the small never.
inline void keepFreedMemory() {
  constexpr int kLargestHeapBlock = 32 << 20;  // the most the allocator takes from its heap
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
}

// The processor time the calling thread has used: unlike the wall clock, it does not grow while
// a busy machine runs other work.
inline std::chrono::duration<double> threadCpuTime() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::duration<double>(static_cast<double>(now.tv_sec) +
                                       static_cast<double>(now.tv_nsec) * 1e-9);
}

// How much more `work` costs on `large` than on `small`, measured in the same run in the thread's
// processor time: the fastest of a few rounds of each (the least disturbed by a busy machine).
// Each round calls `work` on the small input as many times more often as the large input is
// longer, so that both measurements last about as long when the cost is linear and a busy
// machine's interruptions (cold caches after another program ran) weigh on both alike; calls are
// repeated until a round of the small input takes a few milliseconds, so that the clock's grain
// does not count.
// Both inputs run on the same warm heap: one untimed call on the large input first, and freed
// memory kept.
inline double costRatio(const std::function<void(const std::string&)>& work,
                        const std::string& small, const std::string& large, double passingRatio) {
  if (!insideACostCheck()) {
    ADD_FAILURE() << "a cost is timed only in a test whose fixture is CostCheck";
    return std::numeric_limits<double>::infinity();
  }
  keepFreedMemory();
  work(large);
  const int lengthRatio = static_cast<int>(
      std::max<std::size_t>(1, large.size() / std::max<std::size_t>(1, small.size())));
  int repeats = 1;
  const auto seconds = [&](const std::string& input, int times) {
    const auto start = threadCpuTime();
    for (int i = 0; i < times; ++i) work(input);
    return (threadCpuTime() - start).count() / times;
  };
  while (repeats < 4096 && seconds(small, repeats) * repeats < 0.004) repeats *= 2;
  double fastestSmall = std::numeric_limits<double>::infinity();
  double fastestLarge = fastestSmall;
  for (int round = 0; round < 16; ++round) {
    fastestSmall = std::min(fastestSmall, seconds(small, repeats * lengthRatio));
    fastestLarge = std::min(fastestLarge, seconds(large, repeats));
    // Further rounds only help an input that looks slow, and not one that is slow by far.
    if (round >= 1 && fastestLarge < passingRatio * fastestSmall) break;
    if (fastestLarge > 4 * passingRatio * fastestSmall && fastestLarge * repeats > 1.0) break;
  }
  return fastestLarge / fastestSmall;
}

}  // namespace halvoran::test_support
