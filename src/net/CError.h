#pragma once

#include <concepts>
#include <optional>
#include <string>

#include "net/GatewayError.h"
#include "net/HTTPStatus.h"
#include "net/NSError.h"

namespace halvoran::net {

// The error value the system passes around: a headline, the HTTP status when a REST answer gave a
// known one, the explanation, and the server's per-field messages.
struct CError {
  std::string title;
  HTTPStatus httpStatus = HTTPStatus::unknown;
  std::string message;
  std::optional<FieldErrors> errors;

  // From a platform error (none gives the generic "try again later" message).
  static CError make(std::string title, const std::optional<NSError>& error);

  // "CError: <title> | message: <message>".
  std::string debugDescription() const;

  // Title and message decide equality; status and field errors take no part.
  friend bool operator==(const CError& a, const CError& b) {
    return a.title == b.title && a.message == b.message;
  }
};

// A failure as it travels through the state and the callbacks. CError is its one form.
template <class T>
concept GeneralError = requires(const T& e) {
  { e.title } -> std::convertible_to<std::string>;
  { e.httpStatus } -> std::convertible_to<HTTPStatus>;
  { e.message } -> std::convertible_to<std::string>;
};
static_assert(GeneralError<CError>);

}  // namespace halvoran::net
