#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "platform/dispatch/Queue.h"
#include "platform/publisher/Cancellable.h"

namespace halvoran::platform {

// A stream of values that subscribers receive through a handler. A value type: copies share the
// same source. Operators make new publishers over it.
template <class T>
class AnyPublisher {
 public:
  using Handler = std::function<void(const T&)>;
  using SubscribeFn = std::function<Cancellable(Handler)>;

  explicit AnyPublisher(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}

  // Subscribes `handler`; the subscription lasts until the returned handle is cancelled or dropped.
  [[nodiscard]] Cancellable sink(Handler handler) const { return subscribe_(std::move(handler)); }

  // Delivers every value on `queue`, always asynchronously (also when already on that queue), in
  // order. Values still on their way when the subscription ends are not delivered.
  AnyPublisher receive(QueuePtr queue) const;

  // Skips the first `count` values of each subscription.
  AnyPublisher dropFirst(std::size_t count = 1) const;

  template <class F>
  auto map(F transform) const -> AnyPublisher<std::decay_t<std::invoke_result_t<F, const T&>>>;

 private:
  SubscribeFn subscribe_;
};

template <class T>
AnyPublisher<T> AnyPublisher<T>::receive(QueuePtr queue) const {
  auto upstream = subscribe_;
  return AnyPublisher([upstream, queue](Handler handler) {
    auto alive = std::make_shared<std::atomic<bool>>(true);
    auto shared = std::make_shared<Handler>(std::move(handler));
    Cancellable inner = upstream([queue, alive, shared](const T& value) {
      queue->async([alive, shared, value] {
        if (alive->load()) (*shared)(value);
      });
    });
    return Cancellable([alive, inner = std::make_shared<Cancellable>(std::move(inner))] {
      alive->store(false);
      inner->cancel();
    });
  });
}

template <class T>
AnyPublisher<T> AnyPublisher<T>::dropFirst(std::size_t count) const {
  auto upstream = subscribe_;
  return AnyPublisher([upstream, count](Handler handler) {
    auto remaining = std::make_shared<std::atomic<std::size_t>>(count);
    return upstream([remaining, handler = std::move(handler)](const T& value) {
      auto left = remaining->load();
      while (left > 0) {
        if (remaining->compare_exchange_weak(left, left - 1)) return;
      }
      handler(value);
    });
  });
}

template <class T>
template <class F>
auto AnyPublisher<T>::map(F transform) const
    -> AnyPublisher<std::decay_t<std::invoke_result_t<F, const T&>>> {
  using U = std::decay_t<std::invoke_result_t<F, const T&>>;
  auto upstream = subscribe_;
  return AnyPublisher<U>([upstream, transform](typename AnyPublisher<U>::Handler handler) {
    return upstream(
        [transform, handler = std::move(handler)](const T& value) { handler(transform(value)); });
  });
}

}  // namespace halvoran::platform
