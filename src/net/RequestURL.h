#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/Endpoint.h"

namespace halvoran::net {

// `base`'s text, a "/" unless it ends in one, then the segments joined by "/"; empty when the base
// is not a URL.
std::string joinURLPath(std::string_view base, const std::vector<std::string>& segments);

// A path segment percent-encoded so that it stays one segment: everything outside the letters,
// digits and !$&'()*+,-.:=@_~ is written as %XX, "/" and ";" included.
std::string encodePathSegment(std::string_view segment);

// The endpoint's segments encoded; none when a value segment is empty, "." or "..", which would
// address another resource than the one named.
std::optional<std::vector<std::string>> encodedPathSegments(const ApiEndpoint& endpoint);

// The URL of `endpoint` under the API root `apiRootURL`, or none when they do not form one or the
// root is not an https URL (the request would carry its token in clear).
std::optional<std::string> endpointURL(std::string_view apiRootURL, const ApiEndpoint& endpoint);

}  // namespace halvoran::net
