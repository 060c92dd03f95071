#pragma once

#include <memory>
#include <mutex>

namespace halvoran::net {
class HalvoranJWT;
struct SDKCredential;
}  // namespace halvoran::net

namespace halvoran::core {

// The session token and the host's credential, in memory only: every process starts unconfigured
// and log-out forgets both. Read and written from several threads, so every access is guarded.
class SecStore {
 public:
  std::shared_ptr<const net::HalvoranJWT> jwt() const;
  void setJwt(std::shared_ptr<const net::HalvoranJWT> jwt);

  std::shared_ptr<const net::SDKCredential> credential() const;
  void setCredential(std::shared_ptr<const net::SDKCredential> credential);

  // Forgets the token and the credential, each only while it is still the one given, so that a
  // late end of a session never forgets those of the next.
  void forget(const std::shared_ptr<const net::HalvoranJWT>& jwt,
              const std::shared_ptr<const net::SDKCredential>& credential);

  // Both a token and a credential are held; the two are read together.
  bool isConfigured() const;

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const net::HalvoranJWT> jwt_;
  std::shared_ptr<const net::SDKCredential> credential_;
};

}  // namespace halvoran::core
