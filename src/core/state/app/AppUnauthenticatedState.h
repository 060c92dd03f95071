#pragma once

#include <optional>
#include <string>
#include <variant>

#include "net/CError.h"

namespace halvoran::core::App {

// What the signed-out screens show: the log-in with how the last attempt went, or the logged-out
// notice.
class UnauthenticatedState {
 public:
  class Status {
   public:
    struct Failed {
      net::CError error;
    };
    struct None {};
    struct Succeeded {};
    struct UnrecoverablyFailed {};
    using Case = std::variant<Failed, None, Succeeded, UnrecoverablyFailed>;

    static Status failed(net::CError error) { return Status(Failed{std::move(error)}); }
    static Status none() { return Status(None{}); }
    static Status succeeded() { return Status(Succeeded{}); }
    static Status unrecoverablyFailed() { return Status(UnrecoverablyFailed{}); }

    const Case& value() const noexcept { return value_; }
    template <class C>
    bool is() const noexcept {
      return std::holds_alternative<C>(value_);
    }
    // The error of a `failed` status.
    const net::CError* failure() const noexcept {
      const auto* f = std::get_if<Failed>(&value_);
      return f ? &f->error : nullptr;
    }

   private:
    explicit Status(Case value) : value_(std::move(value)) {}
    Case value_;
  };

  static UnauthenticatedState logIn(Status status) {
    return UnauthenticatedState(std::move(status));
  }
  static UnauthenticatedState loggedOut() { return UnauthenticatedState(std::nullopt); }

  bool isLoggedOut() const noexcept { return !logIn_.has_value(); }
  // The status of a `logIn` state; none for `loggedOut`.
  const std::optional<Status>& logInStatus() const noexcept { return logIn_; }

  std::string description() const;

 private:
  explicit UnauthenticatedState(std::optional<Status> logIn) : logIn_(std::move(logIn)) {}
  std::optional<Status> logIn_;
};

}  // namespace halvoran::core::App
