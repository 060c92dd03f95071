#include "core/versions/VersionRegistry.h"

#include <algorithm>
#include <numeric>

namespace halvoran::core {
namespace {

bool sameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

VersionRegistry& VersionRegistry::shared() {
  // Never destroyed: observers on the runtime's threads may still call in while the process exits
  // and destroys its statics.
  static VersionRegistry* const registry = std::make_unique<VersionRegistry>().release();
  return *registry;
}

bool VersionRegistry::checkAndRecord(const std::weak_ptr<const void>& observer,
                                     const core::VersionIdentity& identity) {
  const auto strong = observer.lock();
  if (!strong) return false;
  const std::lock_guard lock(mutex_);
  auto& entry = entries_[strong.get()];
  // A different (or released) owner at this address is a different observer.
  if (entry.observer.expired() || !sameOwner(entry.observer, observer)) {
    entry.observer = observer;
    entry.met.clear();
  }
  const bool isNew = entry.met.insert(identity.uuid()).second;
  if (isNew) identity.noteRecorded();
  // Amortised pruning: one pass per as many calls as there are observers (at least 64).
  if (++callsSincePrune_ >= std::max<std::size_t>(64, entries_.size())) pruneLocked();
  return isNew;
}

void VersionRegistry::forget(const platform::Uuid& identity) {
  const std::lock_guard lock(mutex_);
  for (auto& item : entries_) item.second.met.erase(identity);
}

void VersionRegistry::prune() {
  const std::lock_guard lock(mutex_);
  pruneLocked();
}

void VersionRegistry::pruneLocked() {
  callsSincePrune_ = 0;
  std::erase_if(entries_, [](const auto& item) { return item.second.observer.expired(); });
}

std::size_t VersionRegistry::observerCount() const {
  const std::lock_guard lock(mutex_);
  return entries_.size();
}

std::size_t VersionRegistry::identityCount() const {
  const std::lock_guard lock(mutex_);
  return std::accumulate(
      entries_.begin(), entries_.end(), std::size_t{0},
      [](std::size_t sum, const auto& item) { return sum + item.second.met.size(); });
}

VersionIdentity::~VersionIdentity() {
  if (recorded_.load(std::memory_order_relaxed)) VersionRegistry::shared().forget(uuid_);
}

}  // namespace halvoran::core
