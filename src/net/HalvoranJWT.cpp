/*
 * Checks SDK tokens and signs request tokens. An SDK token is decoded as a JWS, and the secret is
 * read as a Base64 DER certificate whose public key must verify an RS256 signature. The token's
 * exp must be a number not before now, and the sdk_id and two root URL claims must be present.
 * Each failing check yields a rejection that is marked as logged or silent; make logs only the
 * marked ones and returns none. jwtForRequest builds an HS256 token that holds the SDK token and
 * expires shortly after now.
 */
#include "net/HalvoranJWT.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/url/parse.hpp>
#include <chrono>
#include <cmath>
#include <memory>

#include "logging/Logger.h"
#include "net/Base64.h"
#include "net/Jws.h"
#include "net/Utf8.h"

namespace halvoran::net {
namespace {

using PublicKey = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Rejection = SdkTokenRejection;

// A request token expires 120 seconds after signing: signed at 1000 s, it carries exp 1120.
constexpr auto kRequestTokenLifetime = std::chrono::seconds(120);

Rejection silent(std::string why) {
  return {std::move(why), false};
}
Rejection logged(std::string why) {
  return {std::move(why), true};
}

// The public key of a DER certificate; every byte must belong to the certificate.
std::variant<PublicKey, Rejection> certificateKey(const std::vector<std::uint8_t>& der) {
  // d2i_X509 moves the cursor past the bytes it read. Comparing the cursor with the end therefore
  // rejects data that has anything after the certificate.
  const unsigned char* cursor = der.data();
  const std::unique_ptr<X509, decltype(&X509_free)> certificate(
      d2i_X509(nullptr, &cursor, static_cast<long>(der.size())), &X509_free);
  if (!certificate || cursor != der.data() + der.size()) {
    return logged("no certificate from the data");
  }
  PublicKey key(X509_get_pubkey(certificate.get()), &EVP_PKEY_free);
  if (!key) return logged("no public key in the certificate");
  return key;
}

// RSASSA-PKCS1-v1_5 with SHA-256 over the signing input, with an RSA key only.
bool verifyRs256(const jws::DecodedToken& token, EVP_PKEY* key) {
  // Any algorithm other than RS256, or any key that is not RSA, fails before a digest is tried.
  if (token.algorithm != "RS256" || EVP_PKEY_is_a(key, "RSA") != 1) return false;
  const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                        &EVP_MD_CTX_free);
  if (!context || EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) != 1) {
    return false;
  }
  return EVP_DigestVerify(context.get(), token.signature.data(), token.signature.size(),
                          reinterpret_cast<const unsigned char*>(token.signingInput.data()),
                          token.signingInput.size()) == 1;
}

// Seconds since 1970 as a time point, saturating where the clock's range ends.
platform::Date dateFromSeconds(double seconds) {
  using Duration = platform::Date::duration;
  // The clock's largest span in seconds, as a double. Values beyond it in either direction clamp
  // to max or min instead of overflowing the cast. The caller excludes NaN first.
  const double limit = std::chrono::duration<double>(Duration::max()).count();
  if (seconds >= limit) return platform::Date::max();
  if (seconds <= -limit) return platform::Date::min();
  return platform::Date(
      std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

// A URL as the platform parses it: a non-empty absolute URL or relative reference.
std::optional<std::string> urlClaim(const model::json::JsonObject& claims, std::string_view name) {
  auto text = claims.string(name);
  // The URL must be a non-empty text that parses as an absolute URI or a relative reference.
  if (!text || text->empty() || !boost::urls::parse_uri_reference(*text)) return std::nullopt;
  return text;
}

}  // namespace

struct SdkTokenVerifier {
  static std::variant<HalvoranJWT, Rejection> claims(std::string token,
                                                     const model::json::JsonObject& payload,
                                                     platform::Date expiresAt) {
    // The claims are checked in this order, and the first one missing gives the reason. Every
    // reason here is silent.
    auto sdkID = payload.string("sdk_id");
    if (!sdkID) return silent("sdk_id missing or not a text");
    auto apiRoot = urlClaim(payload, "api_root_url");
    if (!apiRoot) return silent("api_root_url missing or not a URL");
    auto webSocket = urlClaim(payload, "websocket_root_url");
    if (!webSocket) return silent("websocket_root_url missing or not a URL");
    return HalvoranJWT(std::move(token), expiresAt, std::move(*sdkID), std::move(*apiRoot),
                       std::move(*webSocket));
  }
};

std::variant<HalvoranJWT, Rejection> verifySdkToken(std::string token, std::string_view secret,
                                                    platform::Date now) {
  auto decoded = jws::decode(token);
  // A malformed token is the one decode failure that is logged.
  if (auto* error = std::get_if<std::string>(&decoded)) return logged(std::move(*error));
  const auto& jwt = std::get<jws::DecodedToken>(decoded);
  const auto der = base64::decodeSkippingUnknown(secret);
  if (!der) return silent("certificate is not Base64");
  auto key = certificateKey(*der);
  if (auto* rejection = std::get_if<Rejection>(&key)) return std::move(*rejection);
  // exp must be a JSON number; any other kind, or no exp at all, is treated as missing.
  const auto exp = jwt.payload.kind("exp") == model::json::JsonKind::number
                       ? jwt.payload.number("exp")
                       : std::nullopt;
  if (!exp || std::isnan(*exp)) return silent("exp missing or not a number");
  const auto expiresAt = dateFromSeconds(*exp);
  // An exp exactly equal to now still passes. Because expiry is tested before the signature, an
  // expired token is reported as expired whatever its signature.
  if (expiresAt < now) return silent("token expired");
  if (!verifyRs256(jwt, std::get<PublicKey>(key).get())) return silent("signature invalid");
  return SdkTokenVerifier::claims(std::move(token), jwt.payload, expiresAt);
}

std::optional<HalvoranJWT> HalvoranJWT::make(std::string token, std::string_view secret,
                                             platform::Date now) {
  auto result = verifySdkToken(std::move(token), secret, now);
  if (auto* jwt = std::get_if<HalvoranJWT>(&result)) return std::move(*jwt);
  // Only the decode and certificate failures are marked for logging. Expiry, signature and claim
  // failures return none without a log.
  if (const auto& rejection = std::get<Rejection>(result); rejection.loggable) {
    logging::Logger::logErrorText(rejection.description, "Error info:", logging::LogCategory::none,
                                  logging::LogPosition::here("init(token:secret:)"));
  }
  return std::nullopt;
}

std::optional<std::string> HalvoranJWT::jwtForRequest(std::string_view token,
                                                      std::string_view sharedSecret,
                                                      platform::Date now) {
  // Both inputs must pass the UTF-8 check before they are signed or put into the JSON payload.
  if (!isValidUtf8(sharedSecret) || !isValidUtf8(token)) return std::nullopt;
  // exp is the whole seconds since 1970, with fractions truncated, plus the 120-second lifetime.
  const auto exp = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch() +
                                                                    kRequestTokenLifetime)
                       .count();
  const boost::json::object header{{"alg", "HS256"}, {"typ", "JWT"}};
  const boost::json::object payload{{"exp", exp}, {"token", token}};
  auto signed_ =
      jws::signHs256(boost::json::serialize(header), boost::json::serialize(payload), sharedSecret);
  // A signing failure is logged and passed on as none, which leaves the request without
  // Authorization.
  if (!signed_) {
    logging::Logger::logErrorText(
        "HMAC-SHA-256 signing failed", "error:", logging::LogCategory::none,
        logging::LogPosition::here("jwtForRequest(token:sharedSecret:now:)"));
  }
  return signed_;
}

}  // namespace halvoran::net
