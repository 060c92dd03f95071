/*
 * Builds the headers and URLs of REST requests. Headers start with the build number and
 * User-Agent; when both a token and a secret are at hand, a bearer request token signed for the
 * current time is added, and then the caller's extra headers are merged. Both request kinds
 * compute headers once in the constructor and again on each headersForSend call, so a fresh token
 * is signed for every send. HalvoranApiRequest reads the store's token whenever it needs one,
 * while DestroyHalvoranApiRequest uses the token and secret it was given.
 */
#include "net/HalvoranApiRequest.h"

#include "net/RequestURL.h"
#include "net/SDKCredential.h"
#include "net/UserAgent.h"

namespace halvoran::net {
namespace {

constexpr std::string_view kRequestErrorDomain = "com.halvoran.HalvoranApiRequest";

// Uses the environment's date provider when one is set, else the system clock.
platform::Date now(const RequestEnvironment& environment) {
  return environment.dateProvider ? environment.dateProvider->now()
                                  : platform::SystemDateProvider().now();
}

HeaderFields baseHeaders(const std::optional<std::string>& sdkID,
                         const RequestEnvironment& environment) {
  return HeaderFields{
      {"X-IOS-BUILD-NUMBER", sdkBuildNumber(environment.facts).value_or("0")},
      {"User-Agent", userAgentString(environment.userAgentPrefix, sdkID, environment.facts)},
  };
}

void signAndMerge(HeaderFields& headers, const HalvoranJWT* jwt, const std::string* sharedSecret,
                  const std::optional<HeaderFields>& merging,
                  const RequestEnvironment& environment) {
  // Authorization is added only with both a token and a secret. When jwtForRequest returns none,
  // the request still goes out, but unsigned.
  if (jwt != nullptr && sharedSecret != nullptr) {
    if (auto token = HalvoranJWT::jwtForRequest(jwt->token(), *sharedSecret, now(environment))) {
      headers.set("Authorization", "Bearer " + *token);
    }
  }
  // Merging comes after signing, so an extra header is applied over the base and Authorization
  // headers.
  if (merging) headers.merge(*merging);
}

// A missing token or a URL that cannot be built both give the same request error, in its own
// domain with code 0.
URLResult urlUnder(const HalvoranJWT* jwt, const ApiEndpoint& endpoint) {
  if (jwt == nullptr) return makeRequestError();
  auto url = endpointURL(jwt->apiRootURL(), endpoint);
  if (!url) return makeRequestError();
  return std::move(*url);
}

}  // namespace

NSError makeRequestError() {
  return NSError{std::string(kRequestErrorDomain), 0, {}};
}

HeaderFields defaultRequestHeaders(const std::optional<HeaderFields>& merging,
                                   const RequestEnvironment& environment) {
  // Without a secure store there is no token and no credential. The headers then have no sdkID in
  // the User-Agent and no Authorization.
  const auto jwt = environment.secStore ? environment.secStore->jwt() : nullptr;
  const auto credential = environment.secStore ? environment.secStore->credential() : nullptr;
  auto headers = baseHeaders(jwt ? std::optional(jwt->sdkID()) : std::nullopt, environment);
  signAndMerge(headers, jwt.get(), credential ? &credential->sharedSecret : nullptr, merging,
               environment);
  return headers;
}

HeaderFields defaultRequestHeaders(const std::optional<HeaderFields>& merging,
                                   const std::string& sharedSecret, const HalvoranJWT& jwt,
                                   const RequestEnvironment& environment) {
  auto headers = baseHeaders(jwt.sdkID(), environment);
  signAndMerge(headers, &jwt, &sharedSecret, merging, environment);
  return headers;
}

std::string apiBaseURLString(const CredentialSource& secStore) {
  const auto jwt = secStore.jwt();
  if (!jwt) return {};
  // Appends the segments sdk and v2 to the token's API root. With no token, the result is an empty
  // string.
  return joinURLPath(jwt->apiRootURL(), {"sdk", "v2"});
}

// The base class gets headers computed now. The extra headers and the environment are kept so that
// headersForSend can recompute them with a new timestamp.
HalvoranApiRequest::HalvoranApiRequest(HTTPMethod method, ApiEndpoint endpoint, Parameters params,
                                       const std::optional<HeaderFields>& headers,
                                       const RequestEnvironment& environment)
    : ApiRequest(method, std::move(endpoint), std::move(params),
                 defaultRequestHeaders(headers, environment)),
      secStore_(environment.secStore),
      currentState_(environment.currentState),
      extraHeaders_(headers),
      environment_(environment) {}

HeaderFields HalvoranApiRequest::headersForSend() const {
  return defaultRequestHeaders(extraHeaders_, environment_);
}

// Reads the store's token at each call, so the URL follows whatever token the store holds at that
// moment. An empty store gives the request error.
URLResult HalvoranApiRequest::url() const {
  const auto jwt = secStore_ ? secStore_->jwt() : nullptr;
  return urlUnder(jwt.get(), endpoint());
}

// Keeps its own copies of the token and the secret, so signing and the URL do not depend on the
// store.
DestroyHalvoranApiRequest::DestroyHalvoranApiRequest(HTTPMethod method, Endpoint endpoint,
                                                     Parameters params,
                                                     const std::optional<HeaderFields>& headers,
                                                     const std::string& sharedSecret,
                                                     HalvoranJWT jwt,
                                                     const RequestEnvironment& environment)
    : ApiRequest(method, std::move(endpoint), std::move(params),
                 defaultRequestHeaders(headers, sharedSecret, jwt, environment)),
      jwt_(std::move(jwt)),
      sharedSecret_(sharedSecret),
      extraHeaders_(headers),
      environment_(environment) {}

HeaderFields DestroyHalvoranApiRequest::headersForSend() const {
  return defaultRequestHeaders(extraHeaders_, sharedSecret_, jwt_, environment_);
}

URLResult DestroyHalvoranApiRequest::url() const {
  return urlUnder(&jwt_, endpoint());
}

}  // namespace halvoran::net
