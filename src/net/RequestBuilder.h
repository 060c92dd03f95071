#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "net/ApiRequest.h"
#include "net/HeaderFields.h"
#include "net/NSError.h"
#include "net/URLRequest.h"
#include "platform/foundation/SystemFacts.h"

namespace halvoran::net {

using URLRequestResult = std::variant<URLRequest, NSError>;
using QueryItem = std::pair<std::string, std::string>;

// Turns a request description into the request the transport sends: its URL, the query or the
// JSON body, a 30-second timeout, the method, and the headers (accept headers, Content-Type,
// then the request's own, later ones winning). `languages` are the preferred languages.
URLRequestResult buildURLRequest(const ApiRequest& request,
                                 const std::vector<std::string>& languages);

// "Accept-Encoding", "Accept-Language" (the first six languages with falling quality) and
// "Accept".
HeaderFields acceptHeaders(const std::vector<std::string>& languages);

// One item per parameter in the map's order: the key and the value's textual description.
std::vector<QueryItem> queryItems(const boost::json::object& parameters);

}  // namespace halvoran::net
