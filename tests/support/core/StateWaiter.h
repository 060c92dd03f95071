#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "platform/publisher/Cancellable.h"
#include "support/Layers.h"

namespace halvoran::test_support {

// Waits until the main store's latest state `holds`: woken by every published state, and checking
// again now and then for what follows a state (the secure store emptied after the reset).
class StateWaiter {
 public:
  explicit StateWaiter(const AppStore& store)
      : handle_(store.publisher().sink([this](const AppStore::StatePtr& state) {
          const std::lock_guard lock(mutex_);
          latest_ = state;
          changed_.notify_all();
        })) {}
  ~StateWaiter() { handle_.cancel(); }
  StateWaiter(const StateWaiter&) = delete;
  StateWaiter& operator=(const StateWaiter&) = delete;

  // False when 30 seconds pass first.
  bool waitFor(const std::function<bool(const App::State&)>& holds) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::unique_lock lock(mutex_);
    while (!(latest_ && holds(*latest_))) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      changed_.wait_for(lock, 20ms);
    }
    return true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  AppStore::StatePtr latest_;
  platform::Cancellable handle_;
};

}  // namespace halvoran::test_support
