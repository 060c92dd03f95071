#pragma once

#include <utility>
#include <variant>

#include "model/json/JsonError.h"

namespace halvoran::model::json {

// The outcome of reading a value from JSON: the value, or the error that stopped it.
template <class T>
class Decoded {
 public:
  Decoded(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Decoded(const T& value) : state_(std::in_place_index<0>, value) {}        // NOLINT: implicit
  Decoded(JsonError error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  const T& value() const& { return std::get<0>(state_); }
  T& value() & { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const T* operator->() const { return &value(); }
  const T& operator*() const& { return value(); }

  const JsonError& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, JsonError> state_;
};

}  // namespace halvoran::model::json
