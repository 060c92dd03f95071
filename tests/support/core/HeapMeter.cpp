/*
 * Measures heap use for tests: a point reading from the sanitizer runtime or from glibc's
 * mallinfo2, and a peak meter fed by sanitizer allocation hooks. The hooks are installed once per
 * process and stay installed. Making a HeapPeak resets the shared level and peak and turns
 * watching on, and destroying it turns watching off, so outside a meter's life the hooks return at
 * once. The counters are process-wide atomics, which is why only one meter may live at a time.
 */
#include "support/core/HeapMeter.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define HALVORAN_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HALVORAN_HEAP_HOOKS 1
#endif
#endif

#ifdef HALVORAN_HEAP_HOOKS
// The sanitizer runtime's allocator interface (its header is not always installed).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onAllocate)(const volatile void*, size_t),
                                              void (*onRelease)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* pointer);
size_t __sanitizer_get_current_allocated_bytes();
}
#endif

namespace halvoran::test_support {
namespace {

std::atomic<bool> gWatching{false};
std::atomic<std::int64_t> gLevel{0};
std::atomic<std::int64_t> gPeak{0};

#ifdef HALVORAN_HEAP_HOOKS
void onAllocate(const volatile void*, std::size_t size) {
  if (!gWatching.load(std::memory_order_relaxed)) return;
  const auto level =
      gLevel.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  auto peak = gPeak.load();
  // The loop retries until the stored peak is at least this level; a failed exchange reloads
  // `peak`, so a higher value written by another thread ends it. Example: allocating 100 bytes
  // moves the level from 0 to 100 and the peak to 100; freeing 300 bytes allocated before the
  // meter then takes the level to -200, and the peak stays 100.
  while (level > peak && !gPeak.compare_exchange_weak(peak, level)) {
  }
}

void onRelease(const volatile void* pointer) {
  if (!gWatching.load(std::memory_order_relaxed) || pointer == nullptr) return;
  // The hook runs before the block is released, while its size is still known.
  const auto size = __sanitizer_get_allocated_size(pointer);
  gLevel.fetch_sub(static_cast<std::int64_t>(size));
}

void installHooks() {
  static std::once_flag once;
  std::call_once(once, [] { __sanitizer_install_malloc_and_free_hooks(onAllocate, onRelease); });
}
#endif

}  // namespace

std::size_t heapBytesInUse() {
#ifdef HALVORAN_HEAP_HOOKS
  return __sanitizer_get_current_allocated_bytes();
#else
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

bool HeapPeak::available() {
#ifdef HALVORAN_HEAP_HOOKS
  return true;
#else
  return false;
#endif
}

HeapPeak::HeapPeak() {
#ifdef HALVORAN_HEAP_HOOKS
  installHooks();
#endif
  gLevel = 0;
  gPeak = 0;
  gWatching = true;
}

HeapPeak::~HeapPeak() {
  gWatching = false;
}

std::size_t HeapPeak::bytes() const {
  return static_cast<std::size_t>(std::max<std::int64_t>(0, gPeak.load()));
}

}  // namespace halvoran::test_support
