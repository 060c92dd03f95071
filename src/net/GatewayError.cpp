/*
 * Builds the NSError values of the API gateway domain: a plain message error, an HTTP error that
 * carries the answer body when it is readable text, and the image error.
 */
#include "net/GatewayError.h"

#include "net/NetTexts.h"
#include "net/Utf8.h"

namespace halvoran::net {

NSError makeError(std::string message) {
  // The code is kNoResponseCode and the message goes in the first userInfo field. The second field
  // stays empty.
  return NSError{std::string(kApiGatewayDomain), kNoResponseCode, {std::move(message), {}}};
}

NSError makeHTTPError(const std::optional<std::vector<std::uint8_t>>& body,
                      std::int64_t statusCode) {
  NSError error{std::string(kApiGatewayDomain), statusCode, {}};
  if (body) {
    // The raw bytes are copied as they are. Only a body that passes the UTF-8 check becomes the
    // recovery suggestion; an absent or non-UTF-8 body gets the generic description instead.
    std::string text(body->begin(), body->end());
    if (isValidUtf8(text)) {
      error.userInfo.localizedRecoverySuggestion = std::move(text);
      return error;
    }
  }
  error.userInfo.localizedDescription = net_texts::unknownServerError();
  return error;
}

NSError makeImageError() {
  return NSError{std::string(kApiGatewayDomain),
                 kImageProcessingCode,
                 {net_texts::unableToProcessImage(), {}}};
}

}  // namespace halvoran::net
