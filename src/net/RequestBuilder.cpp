/*
 * Turns an `ApiRequest` into the request the transport sends. The URL is parsed into components.
 * `applyParameters` then adds either the query or a JSON body. After that come the timeout, the
 * method, and the headers, with the accept headers first, then Content-Type, then the request's
 * own. A URL error, a parse failure, an unwritable JSON value or an empty URL each ends the build
 * with an error instead of a request.
 */
#include "net/RequestBuilder.h"

#include <algorithm>
#include <boost/json/object.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <cmath>

#include "model/helpers/DecimalText.h"
#include "net/GatewayError.h"
#include "net/JsonText.h"
#include "net/ParameterText.h"
#include "net/Utf8.h"

namespace halvoran::net {
namespace {

// At most six languages go into Accept-Language; any beyond that are left out.
constexpr std::size_t kMaxLanguages = 6;
constexpr std::chrono::duration<double> kRequestTimeout{30.0};

// The platform serialiser's refusal: a number that JSON cannot hold, or a text that is not UTF-8.
NSError invalidJsonWrite() {
  return NSError{"NSCocoaErrorDomain", 3851, {"Invalid value in JSON write", {}}};
}

// Refuses a non-finite number, or a string or key that is not valid UTF-8, at any depth. Integers,
// flags and null always pass.
bool isJsonWritable(const boost::json::value& value) {
  switch (value.kind()) {
    case boost::json::kind::double_:
      return std::isfinite(value.get_double());
    case boost::json::kind::string:
      return isValidUtf8(value.get_string());
    case boost::json::kind::array: {
      const auto& items = value.get_array();
      return std::all_of(items.begin(), items.end(), isJsonWritable);
    }
    case boost::json::kind::object: {
      const auto& members = value.get_object();
      return std::all_of(members.begin(), members.end(), [](const auto& m) {
        return isValidUtf8(m.key()) && isJsonWritable(m.value());
      });
    }
    default:
      return true;
  }
}

// Everything but the unreserved characters is escaped, so that "&", "=", "+" and "#" inside a
// name or value stay part of it.
std::string encodeQueryPart(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       b == '-' || b == '.' || b == '_' || b == '~';
    if (plain) {
      out.push_back(c);
    } else {
      // The high nibble comes first, then the low one. A space (0x20) becomes %20 and "&" becomes
      // %26.
      out += {'%', kHex[b >> 4], kHex[b & 0xF]};
    }
  }
  return out;
}

// The items are joined by "&". For example, (q, "a b") and (n, "1") give q=a%20b&n=1.
std::string encodedQuery(const std::vector<QueryItem>& items) {
  std::string out;
  for (const auto& [name, value] : items) {
    if (!out.empty()) out.push_back('&');
    out += encodeQueryPart(name) + "=" + encodeQueryPart(value);
  }
  return out;
}

// Quality falls by 0.1 per position, written by `decimalText`: index 0 gives 1.0 and index 1 gives
// 0.9.
std::string quality(std::size_t index) {
  return model::decimalText(static_cast<double>(index) * -0.1 + 1.0);
}

std::optional<NSError> applyParameters(const ApiRequest& request, boost::urls::url& components,
                                       URLRequest& out) {
  // A request without parameters gets neither a query nor a body.
  if (!request.params()) return std::nullopt;
  if (request.encoding() == HTTPParameterEncoding::url) {
    // URL encoding replaces any query already in the parsed URL.
    components.set_encoded_query(encodedQuery(queryItems(*request.params())));
    return std::nullopt;
  }
  // Checked before serialising, so a NaN or a bad string fails the build instead of reaching
  // `jsonText`.
  if (!isJsonWritable(*request.params())) return invalidJsonWrite();
  const auto body = jsonText(*request.params());
  out.httpBody = std::vector<std::uint8_t>(body.begin(), body.end());
  return std::nullopt;
}

}  // namespace

// For ["en", "de"] the value is "en;q=1.0, de;q=0.9". An empty list gives an empty Accept-Language
// value.
HeaderFields acceptHeaders(const std::vector<std::string>& languages) {
  std::string acceptLanguage;
  for (std::size_t i = 0; i < languages.size() && i < kMaxLanguages; ++i) {
    if (i > 0) acceptLanguage += ", ";
    acceptLanguage += languages[i] + ";q=" + quality(i);
  }
  return HeaderFields{
      {"Accept-Encoding", "gzip;q=1.0, compress;q=0.5"},
      {"Accept-Language", std::move(acceptLanguage)},
      {"Accept", "application/json"},
  };
}

// Keeps the object's member order; each value is written by `parameterText`.
std::vector<QueryItem> queryItems(const boost::json::object& parameters) {
  std::vector<QueryItem> items;
  items.reserve(parameters.size());
  for (const auto& member : parameters) {
    items.emplace_back(std::string(member.key()), parameterText(member.value()));
  }
  return items;
}

URLRequestResult buildURLRequest(const ApiRequest& request,
                                 const std::vector<std::string>& languages) {
  auto url = request.url();
  if (auto* error = std::get_if<NSError>(&url)) return std::move(*error);
  auto parsed = boost::urls::parse_uri_reference(std::get<std::string>(url));
  // The URL must parse as a URI reference before any parameters are applied.
  if (!parsed) return makeError("Unable to build url components");
  boost::urls::url components(*parsed);
  URLRequest out;
  if (auto error = applyParameters(request, components, out)) return std::move(*error);
  // Checked after the parameters are applied, on the final components.
  if (components.empty()) return makeError("Unable to build full url");
  out.url = std::string(components.buffer());
  out.timeoutInterval = kRequestTimeout;
  out.httpMethod = std::string(rawValue(request.method()));
  auto headers = acceptHeaders(languages);
  headers.set("Content-Type", std::string(rawValue(request.encoding())));
  headers.merge(request.headersForSend());
  for (const auto& [name, value] : headers.entries()) out.setValue(value, name);
  return out;
}

}  // namespace halvoran::net
