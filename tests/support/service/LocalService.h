#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Layers.h"

namespace halvoran::testing_service {

// One request as the service took it, before it answered.
struct ReceivedRequest {
  std::string method;
  std::string path;   // the whole path: "/api/sdk/v2/sessions"
  std::string query;  // as sent, without "?"
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;

  // The first header of that name (any case); nothing when it did not come.
  std::optional<std::string> header(std::string_view name) const;
  std::string bodyText() const { return {body.begin(), body.end()}; }
};

// One run of local_service.py on a free port of 127.0.0.1, with what it issued for its test
// patient. Stopped (and waited for) when this goes.
class LocalService {
 public:
  struct Options {
    // (method, path under the API root) pairs answered 500 with an error body: {"DELETE",
    // "sessions"}.
    std::vector<std::pair<std::string, std::string>> fail;
    // The stream whose GET carries the two-question survey; none by default.
    std::optional<std::string> surveyStream;
    // Streams the service serves that the profile lists after its own: {"stream-video"}. Given a
    // default so that callers naming the members before it in order need not name it.
    std::vector<std::string> listedStreams = {};
    // The payor of the one plan the profile lists; the profile lists no plan by default.
    std::optional<std::string> payor = std::nullopt;
  };

  LocalService();
  explicit LocalService(Options options);
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  int port() const { return port_; }
  const std::string& token() const { return token_; }
  const std::string& secret() const { return secret_; }
  const std::string& expiredToken() const { return expiredToken_; }
  // The DER file of the test CA that signed the service's certificate.
  const std::filesystem::path& caDer() const { return caDer_; }
  // The address of the document `name` on the service's document server (no token needed):
  // "https://127.0.0.1:<port>/documents/<name>".
  std::string documentURL(const std::string& name) const;
  // Every request the service took so far, in order.
  std::vector<ReceivedRequest> received() const;

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  std::string token_;
  std::string secret_;
  std::string expiredToken_;
  std::filesystem::path caDer_;
  std::filesystem::path received_;
};

}  // namespace halvoran::testing_service
