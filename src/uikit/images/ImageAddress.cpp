/*
 * Checks and rewrites picture addresses with Boost.URL's parse_uri: whether text is an absolute
 * address, the cache key without the query, whether an address is https with a host, and a
 * shortened form for logs.
 */
#include "uikit/images/ImageAddress.h"

#include <boost/url/parse.hpp>
#include <boost/url/url_view.hpp>

namespace halvoran::uikit {

bool isValidImageAddress(std::string_view text) {
  return boost::urls::parse_uri(text).has_value();
}

std::string imageCacheKey(std::string_view address) {
  const auto parsed = boost::urls::parse_uri(address);
  std::string full(address);
  if (!parsed || !parsed->has_query()) return full;
  const std::string query = "?" + std::string(parsed->encoded_query());
  std::string key = full;
  for (auto at = key.find(query); at != std::string::npos; at = key.find(query, at)) {
    key.erase(at, query.size());
  }
  // If the removal leaves text that no longer parses, the full address is used as the key.
  return isValidImageAddress(key) ? key : full;
}

bool isSecureImageAddress(std::string_view address) {
  const auto parsed = boost::urls::parse_uri(address);
  return parsed && parsed->scheme_id() == boost::urls::scheme::https && parsed->has_authority() &&
         !parsed->encoded_host().empty();
}

std::string loggableImageAddress(std::string_view address) {
  const auto parsed = boost::urls::parse_uri(address);
  if (!parsed) return "(not an address)";
  std::string out(parsed->scheme());
  out += ":";
  // An address without a host (a data address, say) may carry the picture itself: scheme only.
  if (!parsed->has_authority()) return out;
  out += "//";
  out += parsed->encoded_host_and_port();
  out += parsed->encoded_path();
  return out;
}

}  // namespace halvoran::uikit
