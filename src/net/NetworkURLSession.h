#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "net/NSError.h"
#include "net/URLRequest.h"

namespace halvoran::net {

using Bytes = std::vector<std::uint8_t>;

// What came back for one request: the body and, for an HTTP answer, its status.
struct URLResponse {
  std::optional<std::int64_t> statusCode;  // none: the answer was not an HTTP response
  friend bool operator==(const URLResponse&, const URLResponse&) = default;
};

struct DataAnswer {
  Bytes body;
  URLResponse response;
};

// An answer, or the failure of the connection itself (negative codes of the URL error domain).
using DataResult = std::variant<DataAnswer, NSError>;
using DataCompletion = std::function<void(DataResult)>;

// Sends one request and reports its answer once, on a thread of the session's choosing. The
// REST gateway depends on this seam only; tests hand it a scripted session.
class NetworkURLSession {
 public:
  virtual ~NetworkURLSession() = default;
  virtual void data(const URLRequest& request, DataCompletion completion) = 0;
};

}  // namespace halvoran::net
