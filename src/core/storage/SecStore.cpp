/*
 * Holds the session token and the credential as shared pointers behind one mutex. The getters hand
 * out shared copies, so a caller's object stays alive after a later set or forget.
 */
#include "core/storage/SecStore.h"

namespace halvoran::core {

std::shared_ptr<const net::HalvoranJWT> SecStore::jwt() const {
  const std::lock_guard lock(mutex_);
  return jwt_;
}

void SecStore::setJwt(std::shared_ptr<const net::HalvoranJWT> jwt) {
  const std::lock_guard lock(mutex_);
  jwt_ = std::move(jwt);
}

std::shared_ptr<const net::SDKCredential> SecStore::credential() const {
  const std::lock_guard lock(mutex_);
  return credential_;
}

void SecStore::setCredential(std::shared_ptr<const net::SDKCredential> credential) {
  const std::lock_guard lock(mutex_);
  credential_ = std::move(credential);
}

void SecStore::forget(const std::shared_ptr<const net::HalvoranJWT>& jwt,
                      const std::shared_ptr<const net::SDKCredential>& credential) {
  const std::lock_guard lock(mutex_);
  // The check is by pointer identity, not by value, so a distinct token stored meanwhile survives
  // even if it compares equal.
  if (jwt_ == jwt) jwt_ = nullptr;
  if (credential_ == credential) credential_ = nullptr;
}

bool SecStore::isConfigured() const {
  const std::lock_guard lock(mutex_);
  // One lock covers both reads, so no setter can slip between them.
  return jwt_ && credential_;
}

}  // namespace halvoran::core
