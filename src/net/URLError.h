#pragma once

#include <cstdint>
#include <string_view>

#include "net/NSError.h"

namespace halvoran::net {

// The URL loading system's error domain: failures of the connection, all with negative codes.
inline constexpr std::string_view kURLErrorDomain = "NSURLErrorDomain";

enum class URLErrorCode : std::int64_t {
  unknown = -1,
  cancelled = -999,
  badURL = -1000,
  timedOut = -1001,
  unsupportedURL = -1002,
  cannotFindHost = -1003,
  cannotConnectToHost = -1004,
  networkConnectionLost = -1005,
  httpTooManyRedirects = -1007,
  badServerResponse = -1011,
  dataLengthExceedsMaximum = -1103,
  notConnectedToInternet = -1009,
  secureConnectionFailed = -1200,
  serverCertificateUntrusted = -1202,
};

// The error of `code` with the platform's description of it.
NSError makeURLError(URLErrorCode code);

}  // namespace halvoran::net
