#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace halvoran::platform {

// A process-wide object that hosts and tests may replace: the installed one, or the default one,
// made on first use. Safe from any thread; `make` runs under the lock, so the default is made once.
template <class T>
class InstalledObject {
 public:
  // The installed object; when there is none, the one `make` returns becomes it.
  template <class Make>
  std::shared_ptr<T> get(Make&& make) {
    const std::lock_guard lock(mutex_);
    if (!object_) object_ = std::forward<Make>(make)();
    return object_;
  }
  // The installed object, or null.
  std::shared_ptr<T> get() const {
    const std::lock_guard lock(mutex_);
    return object_;
  }
  // Makes `object` the installed one (null: none, so the next `get(make)` makes a default) and
  // returns the previous.
  std::shared_ptr<T> install(std::shared_ptr<T> object) {
    const std::lock_guard lock(mutex_);
    return std::exchange(object_, std::move(object));
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> object_;
};

}  // namespace halvoran::platform
