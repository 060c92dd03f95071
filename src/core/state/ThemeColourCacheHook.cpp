/*
 * Keeps the theme's cache-emptying routine in a single process-wide slot. install swaps in a
 * shared copy under the mutex. emptyCache copies the pointer under the lock and runs the routine
 * outside it, so the routine never runs while holding the lock.
 */
#include "core/state/ThemeColourCacheHook.h"

#include <memory>
#include <mutex>

namespace halvoran {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<const std::function<void()>> routine;
};

Slot& slot() {
  static Slot s;
  return s;
}

}  // namespace

void ThemeColourCacheHook::install(std::function<void()> emptyCache) {
  auto shared =
      emptyCache ? std::make_shared<const std::function<void()>>(std::move(emptyCache)) : nullptr;
  const std::lock_guard lock(slot().mutex);
  slot().routine = std::move(shared);
}

void ThemeColourCacheHook::emptyCache() {
  std::shared_ptr<const std::function<void()>> routine;
  {
    const std::lock_guard lock(slot().mutex);
    routine = slot().routine;
  }
  if (routine) (*routine)();
}

}  // namespace halvoran
