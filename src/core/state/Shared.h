#pragma once

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>

namespace halvoran::core {

// A record held by a shared, immutable pointer, so that a state that holds it needs only its
// forward declaration and a copy of the state shares it. Readers see it through `*` and `->`; a
// reducer working on its own copy of the state changes it through `edit()`, which first copies the
// record unless this holder is its only owner.
//
// Only making or changing the record needs `T` complete; copying, moving and dropping the holder
// do not, so the owner of a `Shared<T>` makes it in a constructor out of line.
template <class T>
class Shared {
 public:
  // A default-made record.
  Shared() : record_(std::make_shared<T>()) {}

  // Takes `value` as the record; only a `T` converts, so that copying a holder never asks for one.
  template <class U>
  requires std::same_as<std::remove_cvref_t<U>, T> Shared(U&& value)
      : record_(std::make_shared<T>(std::forward<U>(value))) {}  // NOLINT

  template <class U>
  requires std::same_as<std::remove_cvref_t<U>, T> Shared& operator=(U&& value) {
    record_ = std::make_shared<T>(std::forward<U>(value));
    return *this;
  }

  const T& operator*() const { return *record_; }
  const T* operator->() const { return record_.get(); }

  // The record to change: this holder's own, copied first when another holder shares it.
  T& edit() {
    if (record_.use_count() != 1) record_ = std::make_shared<T>(*record_);
    // Every record is made as a mutable `T` above: only the pointer's view of it is const.
    return const_cast<T&>(*record_);
  }

 private:
  std::shared_ptr<const T> record_;
};

}  // namespace halvoran::core
