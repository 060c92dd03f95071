#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/Layers.h"

namespace halvoran::testing_net {

// Certificates made for one test by make_test_pki.py (see there for what each file is).
std::filesystem::path makeTestPki(const std::filesystem::path& folder);

// One run of https_peer.py on a free port of 127.0.0.1: plain HTTP serving `files`, or HTTPS with
// the certificate and key given. Stopped (and waited for) when this goes.
class HttpPeer {
 public:
  HttpPeer(const std::filesystem::path& files, const std::optional<std::filesystem::path>& cert,
           const std::optional<std::filesystem::path>& key);
  ~HttpPeer();
  HttpPeer(const HttpPeer&) = delete;
  HttpPeer& operator=(const HttpPeer&) = delete;

  int port() const { return port_; }
  // "https://127.0.0.1:<port>/<path>" (or http for a plain peer).
  std::string url(const std::string& path, const std::string& host = "127.0.0.1") const;

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int port_ = 0;
  bool tls_ = false;
};

}  // namespace halvoran::testing_net
