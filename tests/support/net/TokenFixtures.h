#pragma once

#include <memory>
#include <string>

#include "net/CredentialSource.h"
#include "net/HalvoranJWT.h"
#include "net/SDKCredential.h"
#include "platform/time/DateProvider.h"
#include "support/Layers.h"

namespace halvoran::testing_net {

// The fixture clock's "now" (tokens.json), at which every fixture token is valid.
platform::Date fixtureNow();
// The certificate (Base64 DER) that signed the fixture tokens, and the shared secret.
std::string signerCertificate();
std::string fixtureSharedSecret();
// The text of the fixture token, and of the fixture secret, named `name` in tokens.json.
std::string fixtureTokenText(const std::string& name);
std::string fixtureSecretText(const std::string& name);
// A verified SDK token whose "api_root_url" is `root` (one of the fixture roots).
HalvoranJWT tokenWithRoot(const std::string& root);

// A secure store holding what a test puts in it.
class FakeSecStore final : public CredentialSource {
 public:
  std::shared_ptr<const HalvoranJWT> jwt() const override { return jwt_; }
  std::shared_ptr<const SDKCredential> credential() const override { return credential_; }

  std::shared_ptr<const HalvoranJWT> jwt_;
  std::shared_ptr<const SDKCredential> credential_;
};

// A clock that stands still.
class FixedDateProvider final : public platform::DateProvider {
 public:
  explicit FixedDateProvider(platform::Date now) : now_(now) {}
  platform::Date now() const override { return now_; }

 private:
  platform::Date now_;
};

}  // namespace halvoran::testing_net
