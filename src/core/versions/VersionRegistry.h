#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/versions/VersionIdentity.h"
#include "platform/foundation/Uuid.h"

namespace halvoran::core {

// Remembers, per observer, which versions it has met. Observers are held weakly; an observer that
// is gone equals no observer, so one made later at the same address starts with an empty set.
// Entries of released observers are pruned in batches, so a call never pays for a scan of all
// observers. An identity is kept only while some copy of its version exists: when the last copy
// goes, no observer can meet it again, and every observer's set drops it. So the registry holds
// at most the versions alive now, per observer, however long an observer lives.
class VersionRegistry {
 public:
  static VersionRegistry& shared();

  // Records `identity` for `observer`; true when the observer had not met it before.
  // False (recording nothing) when the observer no longer exists.
  bool checkAndRecord(const std::weak_ptr<const void>& observer,
                      const core::VersionIdentity& identity);

  // Drops an identity from every observer's set; its version's last copy is gone.
  void forget(const platform::Uuid& identity);

  // Drops the entries of observers that no longer exist.
  void prune();
  std::size_t observerCount() const;
  // How many identities are recorded, over all observers.
  std::size_t identityCount() const;

 private:
  struct Entry {
    std::weak_ptr<const void> observer;
    std::unordered_set<platform::Uuid> met;
  };

  void pruneLocked();

  mutable std::mutex mutex_;
  std::unordered_map<const void*, Entry> entries_;
  std::size_t callsSincePrune_ = 0;
};

}  // namespace halvoran::core
