#pragma once

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/publisher/Publisher.h"

namespace halvoran::platform {

// A current value with subscribers (a "current value subject").
//
// Subscribing delivers the current value at once, on the subscribing thread, before `sink`
// returns; then every published value, in publication order, unfiltered, each exactly once.
// Subscribing and publishing are atomic against each other: a new subscriber sees each value
// exactly once, never an older one after a newer one. All subscribers see one order. Cancelling
// stops further deliveries (one that is running finishes).
//
// Delivery: no lock is held while a handler runs, so a handler may wait for another thread that
// publishes, subscribes or cancels on the same subject. Each subscriber has a queue of pending
// values and at most one thread delivering from it at a time. A publication stores the value and
// appends it to every subscriber's queue under one short lock; then, for each subscriber, it
// delivers the queue itself unless another thread is already doing so, in which case that thread
// delivers the new value after the ones before it. So a value arrives on the publishing thread or
// on the thread already delivering to that subscriber (at subscription, the subscribing thread),
// and `send` may return before a subscriber busy on another thread has it (that thread keeps
// delivering while values keep arriving). A handler that publishes from inside its delivery is
// delivered nested, on its own thread, as the platform does: the nested delivery takes the values
// queued before its own first, so the order holds. Handlers do not throw.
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
  using Lock = std::unique_lock<std::mutex>;

  struct Subscriber {
    // Made by the subscribing thread, which delivers the current value before anyone else.
    explicit Subscriber(typename AnyPublisher<T>::Handler h)
        : handler(std::move(h)), deliverer(std::this_thread::get_id()) {}
    const typename AnyPublisher<T>::Handler handler;
    std::mutex mutex;  // guards the fields below; never held while the handler runs
    std::deque<T> pending;
    std::thread::id deliverer;  // the thread delivering now; none when idle
    bool cancelled = false;
  };
  using SubscriberPtr = std::shared_ptr<Subscriber>;

  struct Core {
    explicit Core(T initial) : value(std::move(initial)) {}
    std::mutex mutex;  // guards value and subscribers; order: Core, then Subscriber
    T value;
    std::vector<SubscriberPtr> subscribers;
  };

  static Cancellable subscribe(const std::weak_ptr<Core>& weak,
                               typename AnyPublisher<T>::Handler handler);
  static void deliver(Subscriber& s);
  static void drain(Subscriber& s, Lock& lock);
  static void cancel(const std::weak_ptr<Core>& weak, const SubscriberPtr& s);

  std::shared_ptr<Core> core_;
};

template <class T>
void Published<T>::send(T value) {
  std::vector<SubscriberPtr> targets;
  {
    const std::lock_guard lock(core_->mutex);
    for (const auto& s : core_->subscribers) {
      const std::lock_guard queue(s->mutex);
      s->pending.push_back(value);
    }
    targets = core_->subscribers;
    std::swap(core_->value, value);  // the previous value is released outside the lock
  }
  for (const auto& s : targets) deliver(*s);
}

template <class T>
AnyPublisher<T> Published<T>::publisher() const {
  std::weak_ptr<Core> weak = core_;
  return AnyPublisher<T>([weak](typename AnyPublisher<T>::Handler handler) {
    return subscribe(weak, std::move(handler));
  });
}

template <class T>
Cancellable Published<T>::subscribe(const std::weak_ptr<Core>& weak,
                                    typename AnyPublisher<T>::Handler handler) {
  auto core = weak.lock();
  if (!core) return Cancellable();
  auto subscriber = std::make_shared<Subscriber>(std::move(handler));
  const T current = [&] {
    const std::lock_guard lock(core->mutex);
    core->subscribers.push_back(subscriber);
    return core->value;
  }();
  // Publications from here on queue behind the current value; this thread delivers them too.
  subscriber->handler(current);
  Lock lock(subscriber->mutex);
  drain(*subscriber, lock);
  subscriber->deliverer = std::thread::id();
  lock.unlock();
  return Cancellable([weak, subscriber] { cancel(weak, subscriber); });
}

// Delivers the subscriber's pending values on this thread, unless another thread is doing so.
template <class T>
void Published<T>::deliver(Subscriber& s) {
  const auto self = std::this_thread::get_id();
  Lock lock(s.mutex);
  if (s.deliverer == self) return drain(s, lock);  // a handler published: deliver nested
  if (s.deliverer != std::thread::id()) return;    // that thread delivers this value too
  s.deliverer = self;
  drain(s, lock);
  s.deliverer = std::thread::id();
}

// Runs the handler for each pending value, oldest first, with the lock released around each call.
template <class T>
void Published<T>::drain(Subscriber& s, Lock& lock) {
  while (!s.cancelled && !s.pending.empty()) {
    {
      const T next = std::move(s.pending.front());
      s.pending.pop_front();
      lock.unlock();
      s.handler(next);
    }
    lock.lock();
  }
}

template <class T>
void Published<T>::cancel(const std::weak_ptr<Core>& weak, const SubscriberPtr& s) {
  if (auto core = weak.lock()) {
    const std::lock_guard lock(core->mutex);
    std::erase(core->subscribers, s);
  }
  std::deque<T> undelivered;
  const std::lock_guard lock(s->mutex);
  s->cancelled = true;
  undelivered.swap(s->pending);
}

}  // namespace halvoran::platform
