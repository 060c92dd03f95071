#pragma once

#include <memory>
#include <mutex>

namespace halvoran::core {

template <class S>
class Store;
namespace App {
struct State;
}

// A weak handle on the main store, left by the store when the container makes it, for services
// that dispatch into it later from other threads (reachability reports) without holding the
// container: once the store is gone, `lock` gives null.
class MainStoreHandle {
 public:
  void set(const std::shared_ptr<Store<App::State>>& store) {
    const std::lock_guard lock(mutex_);
    store_ = store;
  }
  std::shared_ptr<Store<App::State>> lock() const {
    const std::lock_guard lock(mutex_);
    return store_.lock();
  }

 private:
  mutable std::mutex mutex_;
  std::weak_ptr<Store<App::State>> store_;
};

}  // namespace halvoran::core
