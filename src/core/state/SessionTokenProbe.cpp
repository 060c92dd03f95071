/*
 * Keeps the installed token probe in a single process-wide slot. install stores a shared copy
 * under the mutex. heldTokenExpiry copies the pointer under the lock and calls the probe outside
 * it, so a slow probe never holds the lock.
 */
#include "core/state/SessionTokenProbe.h"

#include <memory>
#include <mutex>

namespace halvoran {
namespace {

struct Slot {
  std::mutex mutex;
  std::shared_ptr<const SessionTokenProbe::Probe> probe;
};

Slot& slot() {
  // A function-local static, built on first use; the language makes that first construction
  // thread-safe.
  static Slot s;
  return s;
}

}  // namespace

void SessionTokenProbe::install(Probe probe) {
  // An empty probe is stored as null, so heldTokenExpiry then reports no token.
  auto shared = probe ? std::make_shared<const Probe>(std::move(probe)) : nullptr;
  const std::lock_guard lock(slot().mutex);
  slot().probe = std::move(shared);
}

std::optional<platform::Date> SessionTokenProbe::heldTokenExpiry() {
  std::shared_ptr<const Probe> probe;
  {
    const std::lock_guard lock(slot().mutex);
    probe = slot().probe;
  }
  return probe ? (*probe)() : std::nullopt;
}

}  // namespace halvoran
