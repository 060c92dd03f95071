/*
 * Splits compact JWS tokens into decoded parts and makes HS256-signed tokens. decode checks the
 * length, then the dots, then decodes header, payload and signature in that order, and checks the
 * header's algorithm and type last, so the first failure met is the reason returned. signHs256
 * builds the signing input from Base64url texts and appends the OpenSSL HMAC-SHA-256 of it.
 */
#include "net/Jws.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "net/Base64.h"

namespace halvoran::net::jws {
namespace {

constexpr std::array<std::string_view, 13> kRegisteredAlgorithms{
    "HS256", "HS384", "HS512", "RS256", "RS384", "RS512", "ES256",
    "ES384", "ES512", "PS256", "PS384", "PS512", "none"};

// Each character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF; texts of different lengths never match.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// name only labels the error text, as in "payload is not Base64url".
std::variant<model::json::JsonObject, std::string> decodeObject(std::string_view part,
                                                                std::string_view name) {
  const auto bytes = base64::decodeUrl(part);
  if (!bytes) return std::string(name) + " is not Base64url";
  auto object = model::json::JsonObject::parse(std::string(bytes->begin(), bytes->end()));
  if (!object) return std::string(name) + " is not a JSON object: " + object.error().description();
  return std::move(object).value();
}

std::optional<std::string> headerProblem(const model::json::JsonObject& header) {
  const auto algorithm = header.string("alg");
  if (!algorithm) return "header has no algorithm";
  // The match is case-sensitive, so "hs256" is an unknown algorithm.
  const bool known = std::find(kRegisteredAlgorithms.begin(), kRegisteredAlgorithms.end(),
                               *algorithm) != kRegisteredAlgorithms.end();
  if (!known) return "unknown algorithm";
  const auto type = header.string("typ");
  // An absent or non-text typ passes; only a text other than JWT, in any letter case, is refused.
  if (type && !equalsIgnoringCase(*type, "JWT")) return "token type is not JWT";
  return std::nullopt;
}

}  // namespace

std::variant<DecodedToken, std::string> decode(std::string_view compact) {
  if (compact.size() > kMaxTokenSize) {
    return "token longer than " + std::to_string(kMaxTokenSize) + " characters";
  }
  const auto first = compact.find('.');
  // For "a.b.c", first is 1 and second is 3. With fewer than two dots second stays npos, and a dot
  // anywhere after second is refused, so exactly two dots are allowed.
  const auto second = first == std::string_view::npos ? first : compact.find('.', first + 1);
  if (second == std::string_view::npos || compact.find('.', second + 1) != std::string_view::npos) {
    return std::string("token does not have three parts");
  }
  auto header = decodeObject(compact.substr(0, first), "header");
  if (auto* error = std::get_if<std::string>(&header)) return std::move(*error);
  auto payload = decodeObject(compact.substr(first + 1, second - first - 1), "payload");
  if (auto* error = std::get_if<std::string>(&payload)) return std::move(*error);
  auto signature = base64::decodeUrl(compact.substr(second + 1));
  if (!signature) return std::string("signature is not Base64url");
  auto& headerObject = std::get<model::json::JsonObject>(header);
  if (auto problem = headerProblem(headerObject)) return std::move(*problem);
  // headerProblem has already shown that alg is present, so this dereference cannot fail.
  auto algorithm = *headerObject.string("alg");
  // signingInput is the header and payload text exactly as received, the bytes a signature is
  // checked against; re-encoding the decoded JSON could give different bytes.
  return DecodedToken{std::move(headerObject),
                      std::move(std::get<model::json::JsonObject>(payload)), std::move(algorithm),
                      std::string(compact.substr(0, second)), std::move(*signature)};
}

std::optional<std::string> signHs256(std::string_view headerJson, std::string_view payloadJson,
                                     std::string_view key) {
  const std::string input = base64::encodeUrl(headerJson) + "." + base64::encodeUrl(payloadJson);
  std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
  unsigned int length = 0;
  static constexpr unsigned char kEmpty = 0;
  // An empty key still passes a non-null pointer, with length 0.
  const auto* keyBytes = key.empty() ? &kEmpty : reinterpret_cast<const unsigned char*>(key.data());
  if (HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()),
           reinterpret_cast<const unsigned char*>(input.data()), input.size(), mac.data(),
           &length) == nullptr) {
    return std::nullopt;
  }
  // length is the MAC size reported by HMAC, 32 bytes for SHA-256.
  return input + "." +
         base64::encodeUrl(std::string_view(reinterpret_cast<const char*>(mac.data()), length));
}

}  // namespace halvoran::net::jws
