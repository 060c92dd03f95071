#pragma once

#include <functional>
#include <memory>

namespace halvoran::ui {

// An action bound to a target held weakly: once the target is gone the action does nothing and
// says so. A closure action has no target and always runs.
template <class Sender>
class TargetAction {
 public:
  TargetAction() = default;

  template <class T>
  static TargetAction bind(std::weak_ptr<T> target, void (T::*method)()) {
    return TargetAction(target.lock().get(), [target, method](Sender&) {
      const auto t = target.lock();
      if (t) ((*t).*method)();
      return static_cast<bool>(t);
    });
  }
  template <class T>
  static TargetAction bind(std::weak_ptr<T> target, void (T::*method)(Sender&)) {
    return TargetAction(target.lock().get(), [target, method](Sender& sender) {
      const auto t = target.lock();
      if (t) ((*t).*method)(sender);
      return static_cast<bool>(t);
    });
  }
  static TargetAction closure(std::function<void(Sender&)> fn) {
    return TargetAction(nullptr, [fn = std::move(fn)](Sender& sender) {
      fn(sender);
      return true;
    });
  }

  explicit operator bool() const { return static_cast<bool>(invoke_); }
  // The target's address when bound (for removal), null for a closure.
  const void* target() const { return target_; }
  // False when the target is gone (or there is no action).
  bool operator()(Sender& sender) const { return invoke_ && invoke_(sender); }

 private:
  TargetAction(const void* target, std::function<bool(Sender&)> invoke)
      : target_(target), invoke_(std::move(invoke)) {}
  const void* target_ = nullptr;
  std::function<bool(Sender&)> invoke_;
};

}  // namespace halvoran::ui
