#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/NSError.h"

namespace halvoran::net {

// The REST layer's own error domain and the codes it uses besides the HTTP statuses.
inline constexpr std::string_view kApiGatewayDomain = "com.halvoran.apiGateway";
inline constexpr std::int64_t kNoResponseCode = 1;
inline constexpr std::int64_t kImageProcessingCode = -111;

// Per-field messages of a server error body: field name to its messages.
using FieldErrors = std::map<std::string, std::vector<std::string>>;

// Code 1 with `message` as the description.
NSError makeError(std::string message);
// The status as the code; the body as the recovery suggestion when it is UTF-8 text, else the
// unknown-server-error text as the description.
NSError makeHTTPError(const std::optional<std::vector<std::uint8_t>>& body,
                      std::int64_t statusCode);
// Code -111: an image could not be encoded for upload.
NSError makeImageError();

// The text to show: "error_message" or else "error_description" of a JSON object in the recovery
// suggestion, else the error's description.
std::string apiErrorMessage(const NSError& error);
// "errors" of a JSON object in the recovery suggestion, when every value is a list of texts.
std::optional<FieldErrors> apiFieldErrors(const NSError& error);

}  // namespace halvoran::net
