#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "model/json/JsonObject.h"

namespace halvoran::net::jws {

// A compact token split and decoded: its header and payload objects, the header's algorithm,
// the text that was signed and the signature bytes.
struct DecodedToken {
  model::json::JsonObject header;
  model::json::JsonObject payload;
  std::string algorithm;
  std::string signingInput;
  std::vector<std::uint8_t> signature;
};

// The longest compact token read. Tokens are a few KiB at most; a longer text is refused before
// any of it is decoded, so a gigantic header or payload costs nothing.
inline constexpr std::size_t kMaxTokenSize = std::size_t(64) << 10;

// At most kMaxTokenSize characters: three Base64url parts joined by "."; header and payload JSON
// objects; "alg" one of the registered JWS algorithms; "typ", when a text, equal to "JWT" in any
// letter case. Gives the reason as text when the token is not that.
std::variant<DecodedToken, std::string> decode(std::string_view compact);

// Base64url of `headerJson` "." Base64url of `payloadJson` "." Base64url of the HMAC-SHA-256
// of that signing input; none when the MAC cannot be computed.
std::optional<std::string> signHs256(std::string_view headerJson, std::string_view payloadJson,
                                     std::string_view key);

}  // namespace halvoran::net::jws
