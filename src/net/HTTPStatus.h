#pragma once

#include <cstdint>
#include <optional>

namespace halvoran::net {

// The HTTP statuses the client tells apart; the raw value is the status code.
enum class HTTPStatus : std::int64_t {
  unknown = 0,
  ok = 200,
  created = 201,
  noContent = 204,
  moved = 301,
  found = 302,
  notModified = 304,
  unauthorized = 401,
  forbidden = 403,
  notFound = 404,
  serverError = 500,
  badGateway = 502,
  serviceUnavailable = 503,
};

// The case whose raw value is `rawValue`, or none for any other number.
std::optional<HTTPStatus> httpStatusFromRawValue(std::int64_t rawValue);
constexpr std::int64_t rawValue(HTTPStatus status) {
  return static_cast<std::int64_t>(status);
}

}  // namespace halvoran::net
