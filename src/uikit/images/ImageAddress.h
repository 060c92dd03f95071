#pragma once

#include <string>
#include <string_view>

namespace halvoran::uikit {

// True when the text parses as an absolute address, a fragment allowed (one with a space does not).
bool isValidImageAddress(std::string_view text);

// The key a picture is cached under: the address without its query ("?" and the query removed),
// when that is still a valid address; otherwise the address itself. Signed addresses whose query
// changes from request to request so share one cached picture.
std::string imageCacheKey(std::string_view address);

// True for an absolute https address.
bool isSecureImageAddress(std::string_view address);

// The address as a log line may show it: scheme, host, port and path. Signed addresses carry
// access grants in their query, so the query, the fragment and any user information never appear;
// of an address without a host only the scheme.
std::string loggableImageAddress(std::string_view address);

}  // namespace halvoran::uikit
