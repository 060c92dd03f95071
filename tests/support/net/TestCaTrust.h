#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/ServerTrust.h"
#include "support/Layers.h"

namespace halvoran::testing_net {

class HttpPeer;

// Trusts the chains that lead to a CA made for the test, for the host asked for, and nothing else.
class TestCaTrust final : public net::TrustEvaluator {
 public:
  explicit TestCaTrust(std::vector<std::uint8_t> caDer) : ca_(std::move(caDer)) {}
  // The CA in the DER file `caDer`.
  static std::shared_ptr<TestCaTrust> fromFile(const std::filesystem::path& caDer);

  net::TrustScreening screen(const net::ServerTrust& trust, const std::string& host) override;
  void recover(net::ServerTrust, std::string, std::function<void(bool)> done) override {
    done(false);
  }

 private:
  std::vector<std::uint8_t> ca_;
};

// How many requests `peer` (an https_peer.py trusted through `trust`) answered so far, asked over
// a session of its own; -1 when it cannot tell.
int countedRequests(const HttpPeer& peer, std::shared_ptr<net::TrustEvaluator> trust);

}  // namespace halvoran::testing_net
