#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <typeinfo>

namespace halvoran::core {

// A value that can be dispatched: copyable, with a textual rendering (its case name and payload)
// for the store's debug lines.
template <class T>
concept ActionType = std::copy_constructible<T> && requires(const T& action) {
  { action.description() } -> std::convertible_to<std::string>;
};

// A dispatched action of any action type. Cheap to copy (the value is shared and immutable);
// reducers and middleware ask for the type they handle with `as<T>()`.
class Action {
 public:
  // The copy check comes first: checking ActionType<Action> would need this very constructor.
  template <class T>
  requires(!std::same_as<std::decay_t<T>, Action> && ActionType<T>)
      Action(T value)  // NOLINT(google-explicit-constructor): actions convert where dispatched
      : value_(std::make_shared<const Holder<T>>(std::move(value))) {}

  // The action as a `T`, or null when it is of another type.
  template <class T>
  const T* as() const noexcept {
    if (value_->type() != typeid(T)) return nullptr;
    return &static_cast<const Holder<T>*>(value_.get())->value;
  }

  template <class T>
  bool is() const noexcept {
    return as<T>() != nullptr;
  }

  std::string description() const { return value_->description(); }
  const std::type_info& type() const noexcept { return value_->type(); }

 private:
  struct Base {
    virtual ~Base() = default;
    virtual const std::type_info& type() const noexcept = 0;
    virtual std::string description() const = 0;
  };
  template <class T>
  struct Holder final : Base {
    explicit Holder(T v) : value(std::move(v)) {}
    const std::type_info& type() const noexcept override { return typeid(T); }
    std::string description() const override { return value.description(); }
    T value;
  };

  std::shared_ptr<const Base> value_;
};

}  // namespace halvoran::core
