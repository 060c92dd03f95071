#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace halvoran::ui {

// One process-wide object the host hands in (a camera, a photo library, permission answers),
// read and replaced from any thread. The reader gets its own reference, so a replacement while
// the old one is in use is safe.
template <class T>
class HostSlot {
 public:
  std::shared_ptr<T> get() const {
    const std::lock_guard lock(mutex_);
    return value_;
  }
  // Installs `value` and returns the previous one.
  std::shared_ptr<T> exchange(std::shared_ptr<T> value) {
    const std::lock_guard lock(mutex_);
    std::swap(value_, value);
    return value;
  }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<T> value_;
};

}  // namespace halvoran::ui
