#pragma once

#include <memory>
#include <optional>
#include <string>

#include "net/ApiRequest.h"
#include "net/HalvoranJWT.h"
#include "net/RequestEnvironment.h"

namespace halvoran::net {

// A REST call signed with the credentials the secure store holds. Its headers, among them a
// request token signed for the moment of creation, are fixed here; its URL is made from the SDK
// token held when the request is built.
class HalvoranApiRequest final : public ApiRequest {
 public:
  HalvoranApiRequest(HTTPMethod method, ApiEndpoint endpoint, Parameters params,
                     const std::optional<HeaderFields>& headers,
                     const RequestEnvironment& environment);

  URLResult url() const override;
  HeaderFields headersForSend() const override;

  // The application state when the request was made; it shapes neither URL, headers nor body.
  const std::shared_ptr<const core::App::State>& currentState() const { return currentState_; }

 private:
  std::shared_ptr<const CredentialSource> secStore_;
  std::shared_ptr<const core::App::State> currentState_;
  std::optional<HeaderFields> extraHeaders_;
  RequestEnvironment environment_;
};

// The removal of the push device token, which signs with the token and secret it is given and
// addresses the API root of that same token (a log-out may already have emptied the store).
class DestroyHalvoranApiRequest final : public ApiRequest {
 public:
  DestroyHalvoranApiRequest(HTTPMethod method, Endpoint endpoint, Parameters params,
                            const std::optional<HeaderFields>& headers,
                            const std::string& sharedSecret, HalvoranJWT jwt,
                            const RequestEnvironment& environment);

  URLResult url() const override;
  HeaderFields headersForSend() const override;

 private:
  HalvoranJWT jwt_;
  std::string sharedSecret_;
  std::optional<HeaderFields> extraHeaders_;
  RequestEnvironment environment_;
};

// The headers every request carries: "X-IOS-BUILD-NUMBER" (the library's build, "0" when it has
// none), "User-Agent", and "Authorization" with a bearer request token when the store holds a
// token and a credential; then the extra headers, which win on equal names.
HeaderFields defaultRequestHeaders(const std::optional<HeaderFields>& merging,
                                   const RequestEnvironment& environment);
// The same with the given token and secret in place of the store's.
HeaderFields defaultRequestHeaders(const std::optional<HeaderFields>& merging,
                                   const std::string& sharedSecret, const HalvoranJWT& jwt,
                                   const RequestEnvironment& environment);

// The REST base: the API root followed by sdk/v2; empty when no token is held.
std::string apiBaseURLString(const CredentialSource& secStore);

}  // namespace halvoran::net
