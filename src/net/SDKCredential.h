#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace halvoran::net {

// The host's secret, parsed: the key that signs request tokens and the certificate (still in
// Base64) whose key signed the SDK token.
struct SDKCredential {
  std::string sharedSecret;
  std::string x509CertDer;

  // The secret is strict Base64 of a JSON object whose members are all texts and that holds
  // "shared_secret" and "x509_cert_der". Anything else gives none.
  static std::optional<SDKCredential> fromSecret(std::string_view secret);

  friend bool operator==(const SDKCredential&, const SDKCredential&) = default;
};

}  // namespace halvoran::net
