// The host's secret and SDK token. The input is the secret, a line break, then the token: the
// secret's certificate (or, when the secret is refused, the secret text itself) verifies the token.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzSupport.h"
#include "model/json/JsonObject.h"
#include "net/Base64.h"
#include "net/HalvoranJWT.h"
#include "net/Jws.h"
#include "net/SDKCredential.h"

namespace halvoran::fuzz {
namespace {

// The clock of the token fixtures, so that their seeds verify.
const platform::Date kNow = platform::Date(std::chrono::seconds(1700000000));

// A decoder's bytes encode back to a text that decodes to the same bytes.
template <class Decode, class Encode>
void base64RoundTrip(std::string_view input, Decode decode, Encode encode, const char* what) {
  const auto bytes = decode(input);
  if (!bytes) return;
  const auto again = decode(encode(*bytes));
  require(again && *again == *bytes, what);
}

void checkBase64(std::string_view input) {
  base64RoundTrip(input, base64::decodeStrict, base64::encode, "strict Base64 round trip");
  base64RoundTrip(input, base64::decodeSkippingUnknown, base64::encode,
                  "lenient Base64 round trip");
  base64RoundTrip(
      input, base64::decodeUrl,
      [](const base64::Bytes& bytes) {
        return base64::encodeUrl(
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      },
      "Base64url round trip");
}

void checkToken(std::string_view secret, std::string_view token) {
  const auto credential = net::SDKCredential::fromSecret(secret);
  const std::string_view certificate = credential ? credential->x509CertDer : secret;
  const auto verified = net::verifySdkToken(std::string(token), certificate, kNow);
  if (const auto* rejection = std::get_if<net::SdkTokenRejection>(&verified))
    require(!rejection->description.empty(), "a token refused without a reason");
  require(net::HalvoranJWT::make(std::string(token), certificate, kNow).has_value() ==
              std::holds_alternative<net::HalvoranJWT>(verified),
          "make and verification disagree");

  // A request token made from any token and secret is a well-formed HS256 token.
  const std::string_view key = credential ? std::string_view(credential->sharedSecret) : secret;
  if (const auto signed_ = net::HalvoranJWT::jwtForRequest(token, key, kNow)) {
    const auto decoded = net::jws::decode(*signed_);
    const auto* parts = std::get_if<net::jws::DecodedToken>(&decoded);
    // (One wrapping a token near the longest read is itself too long to read.)
    require(parts != nullptr || signed_->size() > net::jws::kMaxTokenSize,
            "a request token that does not decode");
    require(!parts || parts->algorithm == "HS256", "a request token not signed with HS256");
  }
  (void)net::jws::decode(token);
}

}  // namespace
}  // namespace halvoran::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace halvoran::fuzz;
  std::string_view rest = text(data, size);
  const std::string_view secret = nextField(rest);
  noEscape([&] {
    checkBase64(secret);
    checkToken(secret, rest);
  });
  return 0;
}
