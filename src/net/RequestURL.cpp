/*
 * Builds endpoint URLs under an API root. The root must be an https URL with an authority. Each
 * path segment is percent-encoded, and an empty, "." or ".." segment is refused. The segments are
 * prefixed with "sdk" and "v2" and joined onto the root. The joined text is parsed once more
 * before it is returned.
 */
#include "net/RequestURL.h"

#include <boost/url/parse.hpp>

namespace halvoran::net {
namespace {

bool isPathAllowed(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // Letters, digits and the listed punctuation pass unchanged. For example, "a b/c" becomes
  // a%20b%2Fc.
  return std::string_view("!$&'()*+,-.:=@_~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool isURL(std::string_view text) {
  // An empty text is refused, while a relative reference still counts as a URL.
  return !text.empty() && boost::urls::parse_uri_reference(text).has_value();
}

// Every request carries the bearer token: a root it could go to in clear is not used.
bool isHttpsRoot(std::string_view text) {
  const auto parsed = boost::urls::parse_absolute_uri(text);
  // Both the https scheme and an authority are required, so "https:path" is refused.
  return parsed && parsed->scheme_id() == boost::urls::scheme::https && parsed->has_authority();
}

}  // namespace

std::string joinURLPath(std::string_view base, const std::vector<std::string>& segments) {
  if (!isURL(base)) return {};
  std::string out(base);
  if (out.back() != '/') out.push_back('/');
  for (std::size_t i = 0; i < segments.size(); ++i) {
    if (i > 0) out.push_back('/');
    out += segments[i];
  }
  return out;
}

std::string encodePathSegment(std::string_view segment) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(segment.size());
  for (const char c : segment) {
    const auto byte = static_cast<unsigned char>(c);
    if (isPathAllowed(byte)) {
      out.push_back(c);
    } else {
      out += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    }
  }
  return out;
}

std::optional<std::vector<std::string>> encodedPathSegments(const ApiEndpoint& endpoint) {
  std::vector<std::string> out;
  for (const auto& segment : endpoint.pathSegments()) {
    // An empty segment would collapse into its neighbours, and "." or ".." would be resolved away
    // by path normalisation.
    if (segment.text.empty() || segment.text == "." || segment.text == "..") return std::nullopt;
    out.push_back(encodePathSegment(segment.text));
  }
  return out;
}

std::optional<std::string> endpointURL(std::string_view apiRootURL, const ApiEndpoint& endpoint) {
  if (!isHttpsRoot(apiRootURL)) return std::nullopt;
  auto segments = encodedPathSegments(endpoint);
  if (!segments) return std::nullopt;
  segments->insert(segments->begin(), {"sdk", "v2"});
  auto url = joinURLPath(apiRootURL, *segments);
  // The joined text is parsed again, so only a valid URL is returned.
  if (!isURL(url)) return std::nullopt;
  return url;
}

}  // namespace halvoran::net
