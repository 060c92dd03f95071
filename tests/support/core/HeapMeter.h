#pragma once

#include <cstddef>
#include <cstdint>

namespace halvoran::test_support {

// Bytes the process's heap holds in allocations now (the sanitizer's count in a sanitizer build,
// else the C library's).
std::size_t heapBytesInUse();

// The most the heap grew above its level at construction while this meter lived: every
// allocation and release is counted as it happens, on every thread. Only a sanitizer build can
// watch allocations; elsewhere `available()` is false and the peak stays 0. One meter at a time.
class HeapPeak {
 public:
  static bool available();
  HeapPeak();
  ~HeapPeak();
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  std::size_t bytes() const;
};

}  // namespace halvoran::test_support
