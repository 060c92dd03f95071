#pragma once

#include <memory>

#include "core/versions/Version.h"
#include "core/versions/VersionRegistry.h"

namespace halvoran::core {

// Runs `task` the first time `observer` meets `version`, synchronously on the caller's thread,
// after the registry is released (the task may dispatch or call DoWithVersion again). Returns true
// exactly when the task ran. Gating is per observer, not per field or task.
template <class Observer, class T, class Task>
bool DoWithVersion(const std::shared_ptr<Observer>& observer, const Version<T>& version,
                   Task&& task) {
  const std::weak_ptr<const void> key = std::static_pointer_cast<const void>(observer);
  if (!VersionRegistry::shared().checkAndRecord(key, version.trackedIdentity())) return false;
  std::forward<Task>(task)();
  return true;
}

// The same for an observer that knows itself only through a weak reference (weak_from_this()).
template <class Observer, class T, class Task>
bool DoWithVersion(const std::weak_ptr<Observer>& observer, const Version<T>& version,
                   Task&& task) {
  return DoWithVersion(observer.lock(), version, std::forward<Task>(task));
}

}  // namespace halvoran::core
