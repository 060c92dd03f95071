// The path and query builder fed outside ids and parameter values. The input is the endpoint's
// byte, then lines: two ids, then "name=value" parameters.
#include <boost/json.hpp>
#include <boost/url.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "net/ApiRequest.h"
#include "net/Endpoint.h"
#include "net/RequestBuilder.h"
#include "net/RequestURL.h"

namespace halvoran::fuzz {
namespace {

// The API roots a verified token may name; the ids and parameters are what the fuzzer varies.
constexpr std::string_view kRoots[] = {"https://api.example.test/", "https://api.example.test",
                                       "https://api.example.test/base/"};

std::int64_t number(std::string_view text) {
  std::uint64_t out = 0;
  for (const char c : text) out = out * 31 + static_cast<unsigned char>(c);
  return static_cast<std::int64_t>(out);
}

net::ApiEndpoint endpointFor(std::uint8_t selector, const std::string& id,
                             const std::string& other) {
  const auto n = number(other);
  switch (selector % 16) {
    case 0:
      return net::Endpoint::deviceToken(id);
    case 1:
      return net::Endpoint::encounter(id);
    case 2:
      return net::Endpoint::message(n);
    case 3:
      return net::Endpoint::actionMessages(id, other);
    case 4:
      return net::Endpoint::actionMessagesByName(id, other);
    case 5:
      return net::Endpoint::actionMessagesSubmission(id);
    case 6:
      return net::Endpoint::goal(n, id);
    case 7:
      return net::Endpoint::videoSessions(id);
    case 8:
      return net::Endpoint::labs(n);
    case 9:
      return net::Endpoint::Streams::events(id);
    case 10:
      return net::Endpoint::Streams::messages(id);
    case 11:
      return net::Endpoint::Streams::videoSessions(id);
    case 12:
      return net::Endpoint::Streams::stream(id);
    case 13:
      return net::Endpoint::Streams::updatePatientSatSurvey(id);
    case 14:
      return net::Endpoint::encounters();
    default:
      return net::Endpoint::pharmaciesSearch();
  }
}

// A GET of `endpoint` under `root` with `params`, as the builder reads a request.
class FuzzRequest final : public net::ApiRequest {
 public:
  FuzzRequest(net::ApiEndpoint endpoint, net::Parameters params, std::string_view root)
      : net::ApiRequest(net::HTTPMethod::get, std::move(endpoint), std::move(params), {}),
        root_(root) {}

  net::URLResult url() const override {
    if (auto url = endpointURL(root_, endpoint())) return *std::move(url);
    return net::makeRequestError();
  }

 private:
  std::string_view root_;
};

// Every value segment stays one segment: the URL's path ends with the endpoint's segments, each
// decoding to its text.
void checkPath(const std::string& url, const net::ApiEndpoint& endpoint) {
  const auto parsed = boost::urls::parse_uri_reference(url);
  require(parsed.has_value(), "an endpoint URL that does not parse");
  const auto expected = endpoint.pathSegments();
  const auto segments = parsed->segments();
  require(segments.size() >= expected.size(), "an endpoint URL with too few segments");
  auto it = segments.end();
  for (auto e = expected.rbegin(); e != expected.rend(); ++e) {
    --it;
    require(std::string(*it) == e->text, "a path value that did not stay its own segment");
  }
}

// The query holds exactly the parameters, in order, each decoding to its name and text.
void checkQuery(const std::string& url, const boost::json::object& params) {
  const auto parsed = boost::urls::parse_uri_reference(url);
  require(parsed.has_value(), "a request URL that does not parse");
  const auto expected = net::queryItems(params);
  // No parameters give an empty query ("?" alone, as the builder writes it).
  if (expected.empty()) {
    require(parsed->encoded_query().empty(), "a query without parameters that is not empty");
    return;
  }
  const auto query = parsed->params(boost::urls::encoding_opts(false, false, false));
  require(query.size() == expected.size(), "a query with another number of items");
  std::size_t i = 0;
  for (const auto& item : query) {
    require(item.key == expected[i].first && item.value == expected[i].second,
            "a query item that decodes to another name or value");
    ++i;
  }
}

}  // namespace
}  // namespace halvoran::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  using namespace halvoran;
  if (size < 1) return 0;
  const std::uint8_t selector = data[0];
  std::string_view rest = text(data + 1, size - 1);
  const std::string id(nextField(rest));
  const std::string other(nextField(rest));
  auto params = std::make_shared<boost::json::object>();
  while (!rest.empty()) {
    std::string_view value = nextField(rest);
    const std::string_view name = nextField(value, '=');
    if (value.size() > 1 && value.front() == '#') {
      (*params)[name] = number(value.substr(1));
    } else {
      (*params)[name] = value;
    }
  }
  noEscape([&] {
    const auto root = kRoots[(selector >> 4) % std::size(kRoots)];
    const net::ApiEndpoint endpoint = endpointFor(selector, id, other);
    const auto url = endpointURL(root, endpoint);
    if (url) checkPath(*url, endpoint);
    const FuzzRequest request(endpoint, params, root);
    const auto built = buildURLRequest(request, {"en-US"});
    const auto* made = std::get_if<net::URLRequest>(&built);
    require((made != nullptr) == url.has_value(),
            "a request built without a URL, or refused with one");
    if (made) checkQuery(made->url, *params);
  });
  return 0;
}
