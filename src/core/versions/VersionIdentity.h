#pragma once

#include <atomic>

#include "platform/foundation/Uuid.h"

namespace halvoran::core {

// A version's identity as the version registry tracks it: made once per version, shared by all
// its copies, and ended with the last of them. Once an observer has met it, its end tells the
// registry to forget it: a version whose last copy is gone can never be met again.
class VersionIdentity {
 public:
  VersionIdentity() : uuid_(platform::Uuid::random()) {}
  VersionIdentity(const VersionIdentity&) = delete;
  VersionIdentity& operator=(const VersionIdentity&) = delete;
  ~VersionIdentity();

  const platform::Uuid& uuid() const noexcept { return uuid_; }

  // Called by the registry when it records this identity for an observer.
  void noteRecorded() const noexcept {
    if (!recorded_.load(std::memory_order_relaxed))
      recorded_.store(true, std::memory_order_relaxed);
  }

 private:
  const platform::Uuid uuid_;
  // Read only by the destructor, which runs after every copy (and every registry call made with
  // one) is gone, so relaxed order suffices.
  mutable std::atomic<bool> recorded_{false};
};

}  // namespace halvoran::core
