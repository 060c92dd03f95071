/*
 * Builds the error value for a URL loading failure from the fixed domain, the enum's negative
 * number as the code and a description chosen by the switch below.
 */
#include "net/URLError.h"

#include <string>

namespace halvoran::net {
namespace {

std::string_view describe(URLErrorCode code) {
  switch (code) {
    case URLErrorCode::cancelled:
      return "cancelled";
    case URLErrorCode::badURL:
      return "unsupported URL";
    case URLErrorCode::timedOut:
      return "The request timed out.";
    case URLErrorCode::unsupportedURL:
      return "unsupported URL";
    case URLErrorCode::cannotFindHost:
      return "A server with the specified hostname could not be found.";
    case URLErrorCode::cannotConnectToHost:
      return "Could not connect to the server.";
    case URLErrorCode::networkConnectionLost:
      return "The network connection was lost.";
    case URLErrorCode::httpTooManyRedirects:
      return "too many HTTP redirects";
    case URLErrorCode::badServerResponse:
      return "The server returned a bad response.";
    case URLErrorCode::dataLengthExceedsMaximum:
      return "resource exceeds maximum size";
    case URLErrorCode::notConnectedToInternet:
      return "The Internet connection appears to be offline.";
    case URLErrorCode::secureConnectionFailed:
      return "An SSL error has occurred and a secure connection to the server cannot be made.";
    case URLErrorCode::serverCertificateUntrusted:
      return "The certificate for this server is invalid.";
    // unknown falls through to the generic text below, as does any value outside the named ones
    // that was reached by a cast.
    case URLErrorCode::unknown:
      break;
  }
  return "An unknown error occurred.";
}

}  // namespace

NSError makeURLError(URLErrorCode code) {
  // For example, cannotFindHost gives code -1003 with the hostname text; the optional second part
  // of the description field is left empty.
  return NSError{std::string(kURLErrorDomain),
                 static_cast<std::int64_t>(code),
                 {std::string(describe(code)), std::nullopt}};
}

}  // namespace halvoran::net
