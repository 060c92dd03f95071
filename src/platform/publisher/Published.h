#pragma once

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/publisher/Publisher.h"

namespace halvoran::platform {

// A current value with subscribers (a "current value subject").
//
// Subscribing delivers the current value at once, on the subscribing thread, then every published
// value in order, unfiltered. Subscribing and publishing are atomic against each other: a new
// subscriber sees each value exactly once, never an older one after a newer one. Publications are
// delivered synchronously on the publishing thread; a handler may publish again (delivered nested,
// as the platform does) or subscribe.
template <class T>
class Published {
 public:
  explicit Published(T initial) : core_(std::make_shared<Core>(std::move(initial))) {}

  T value() const {
    const std::lock_guard lock(core_->mutex);
    return core_->value;
  }

  void send(T value);

  AnyPublisher<T> publisher() const;

  [[nodiscard]] Cancellable sink(typename AnyPublisher<T>::Handler handler) const {
    return publisher().sink(std::move(handler));
  }

  std::size_t subscriberCount() const {
    const std::lock_guard lock(core_->mutex);
    return core_->subscribers.size();
  }

 private:
  struct Subscriber {
    explicit Subscriber(typename AnyPublisher<T>::Handler h) : handler(std::move(h)) {}
    std::recursive_mutex delivering;  // one delivery at a time, in order
    std::atomic<bool> cancelled{false};
    typename AnyPublisher<T>::Handler handler;
  };
  struct Core {
    explicit Core(T initial) : value(std::move(initial)) {}
    std::recursive_mutex publishing;  // serialises publications
    std::mutex mutex;                 // guards value and subscribers
    T value;
    std::vector<std::shared_ptr<Subscriber>> subscribers;
  };

  std::shared_ptr<Core> core_;
};

template <class T>
void Published<T>::send(T value) {
  auto& core = *core_;
  const std::lock_guard publishing(core.publishing);
  std::vector<std::shared_ptr<Subscriber>> targets;
  {
    const std::lock_guard lock(core.mutex);
    core.value = value;
    targets = core.subscribers;
  }
  for (const auto& s : targets) {
    const std::lock_guard delivering(s->delivering);
    if (!s->cancelled.load()) s->handler(value);
  }
}

template <class T>
AnyPublisher<T> Published<T>::publisher() const {
  std::weak_ptr<Core> weak = core_;
  return AnyPublisher<T>([weak](typename AnyPublisher<T>::Handler handler) {
    auto core = weak.lock();
    if (!core) return Cancellable();
    // Publications wait until the current value is out, so a handler may publish from that first
    // delivery without locking up against a publication on another thread.
    const std::lock_guard publishing(core->publishing);
    auto subscriber = std::make_shared<Subscriber>(std::move(handler));
    std::unique_lock delivering(subscriber->delivering);
    T current = [&] {
      const std::lock_guard lock(core->mutex);
      core->subscribers.push_back(subscriber);
      return core->value;
    }();
    subscriber->handler(current);
    delivering.unlock();
    return Cancellable([weak, subscriber] {
      subscriber->cancelled.store(true);
      if (auto c = weak.lock()) {
        const std::lock_guard lock(c->mutex);
        std::erase(c->subscribers, subscriber);
      }
    });
  });
}

}  // namespace halvoran::platform
