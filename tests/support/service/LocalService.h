#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/Layers.h"

namespace halvoran::testing_service {

// One run of local_service.py on a free port of 127.0.0.1, with what it issued for its test
// patient. Stopped (and waited for) when this goes.
class LocalService {
 public:
  LocalService();
  ~LocalService();
  LocalService(const LocalService&) = delete;
  LocalService& operator=(const LocalService&) = delete;

  int port() const { return port_; }
  const std::string& token() const { return token_; }
  const std::string& secret() const { return secret_; }
  const std::string& expiredToken() const { return expiredToken_; }
  // The DER file of the test CA that signed the service's certificate.
  const std::filesystem::path& caDer() const { return caDer_; }

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  std::string token_;
  std::string secret_;
  std::string expiredToken_;
  std::filesystem::path caDer_;
};

}  // namespace halvoran::testing_service
