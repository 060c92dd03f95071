#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "platform/foundation/Describe.h"

namespace halvoran::uikit {

// One step that turns an old list into a new one: an insertion at a position of the new list, or a
// deletion at a position of the old list. There are no moves and no substitutions.
template <class T>
class DiffStep {
 public:
  struct Insert {
    std::int64_t position = 0;
    T item;
    friend bool operator==(const Insert&, const Insert&) = default;
  };
  struct Delete {
    std::int64_t position = 0;
    T item;
    friend bool operator==(const Delete&, const Delete&) = default;
  };
  using Value = std::variant<Insert, Delete>;

  static DiffStep insert(std::int64_t position, T item) {
    return DiffStep(Insert{position, std::move(item)});
  }
  // Named with a trailing underscore: `delete` is a keyword.
  static DiffStep delete_(std::int64_t position, T item) {
    return DiffStep(Delete{position, std::move(item)});
  }

  const Value& value() const { return value_; }
  bool isInsert() const { return std::holds_alternative<Insert>(value_); }
  std::int64_t position() const {
    return std::visit([](const auto& step) { return step.position; }, value_);
  }
  const T& item() const {
    return std::visit([](const auto& step) -> const T& { return step.item; }, value_);
  }

  // "+item@3" for an insertion, "-item@3" for a deletion.
  std::string debugDescription() const {
    return (isInsert() ? "+" : "-") + platform::describeValue(item()) + "@" +
           std::to_string(position());
  }

  friend bool operator==(const DiffStep&, const DiffStep&) = default;

 private:
  explicit DiffStep(Value value) : value_(std::move(value)) {}

  Value value_;
};

}  // namespace halvoran::uikit
