#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/time/DateProvider.h"

namespace halvoran::net {

// A verified SDK token and the claims the library uses: where the REST API and the real-time
// channel live, the SDK id for the identification string, and when the token expires.
class HalvoranJWT {
 public:
  // Verifies `token` (RS256 with the key of the certificate `secret`, the Base64 DER text of the
  // credential) and reads its claims; none for every failure. `now` is the device clock's time.
  static std::optional<HalvoranJWT> make(std::string token, std::string_view secret,
                                         platform::Date now);

  // A request token: HS256 over {"exp": now + 120 s, "token": token} keyed with the shared
  // secret's bytes. None when it cannot be made; the request then goes without Authorization.
  static std::optional<std::string> jwtForRequest(std::string_view token,
                                                  std::string_view sharedSecret,
                                                  platform::Date now);

  const std::string& token() const { return token_; }
  platform::Date expiresAt() const { return expiresAt_; }
  const std::string& sdkID() const { return sdkID_; }
  const std::string& apiRootURL() const { return apiRootURL_; }
  const std::string& webSocketURL() const { return webSocketURL_; }

  // The token text takes no part.
  friend bool operator==(const HalvoranJWT& a, const HalvoranJWT& b) {
    return a.sdkID_ == b.sdkID_ && a.expiresAt_ == b.expiresAt_ && a.apiRootURL_ == b.apiRootURL_ &&
           a.webSocketURL_ == b.webSocketURL_;
  }

 private:
  friend struct SdkTokenVerifier;
  HalvoranJWT(std::string token, platform::Date expiresAt, std::string sdkID,
              std::string apiRootURL, std::string webSocketURL)
      : token_(std::move(token)),
        expiresAt_(expiresAt),
        sdkID_(std::move(sdkID)),
        apiRootURL_(std::move(apiRootURL)),
        webSocketURL_(std::move(webSocketURL)) {}

  std::string token_;
  platform::Date expiresAt_;
  std::string sdkID_;
  std::string apiRootURL_;
  std::string webSocketURL_;
};

// Why an SDK token was refused. Rejections with `loggable` set are the ones written to the log
// ("Error info: " and the description): undecodable tokens and unusable certificates.
struct SdkTokenRejection {
  std::string description;
  bool loggable = false;
};

// The verification behind HalvoranJWT::make, telling why a token was refused.
std::variant<HalvoranJWT, SdkTokenRejection> verifySdkToken(std::string token,
                                                            std::string_view secret,
                                                            platform::Date now);

}  // namespace halvoran::net
