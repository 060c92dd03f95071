#pragma once

#include <memory>

namespace halvoran::net {

class HalvoranJWT;
struct SDKCredential;

// What the secure store offers the REST layer: the SDK token and the credential held right now
// (null when none is held).
class CredentialSource {
 public:
  virtual ~CredentialSource() = default;
  virtual std::shared_ptr<const HalvoranJWT> jwt() const = 0;
  virtual std::shared_ptr<const SDKCredential> credential() const = 0;
};

}  // namespace halvoran::net
