#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace halvoran::platform {

// A handle to something that can be stopped: a subscription or a timer. Stops it when cancelled
// or destroyed, whichever comes first; cancelling twice does nothing.
class Cancellable {
 public:
  Cancellable() = default;
  explicit Cancellable(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
  Cancellable(Cancellable&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
  Cancellable& operator=(Cancellable&& other) noexcept;
  Cancellable(const Cancellable&) = delete;
  Cancellable& operator=(const Cancellable&) = delete;
  ~Cancellable() { cancel(); }

  void cancel();
  bool isActive() const noexcept { return static_cast<bool>(cancel_); }

  // Moves this handle into `set`, which then owns it.
  void store(class CancellableSet& set) &&;

 private:
  std::function<void()> cancel_;
};

// The set of handles an observer owns; dropping or emptying it ends every subscription in it.
class CancellableSet {
 public:
  void insert(Cancellable handle) { handles_.push_back(std::move(handle)); }
  void cancelAll();
  std::size_t size() const noexcept { return handles_.size(); }
  bool empty() const noexcept { return handles_.empty(); }

 private:
  std::vector<Cancellable> handles_;
};

inline Cancellable& Cancellable::operator=(Cancellable&& other) noexcept {
  if (this != &other) {
    cancel();
    cancel_ = std::exchange(other.cancel_, nullptr);
  }
  return *this;
}

inline void Cancellable::cancel() {
  if (auto c = std::exchange(cancel_, nullptr)) c();
}

inline void Cancellable::store(CancellableSet& set) && {
  set.insert(std::move(*this));
}

inline void CancellableSet::cancelAll() {
  auto handles = std::move(handles_);
  handles_.clear();
  for (auto& h : handles) h.cancel();
}

}  // namespace halvoran::platform
