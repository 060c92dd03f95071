#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace halvoran::net {

// The certificate chain a server presented in a TLS handshake, as DER, its own certificate first.
struct ServerTrust {
  std::vector<std::vector<std::uint8_t>> chain;
};

// How a handshake's chain is judged, decided inside the handshake.
enum class TrustScreening {
  accept,         // go on with the connection
  systemDefault,  // judge it by the system's roots and the host name
  reject,         // refuse the connection
  recover,        // refuse it for now and repair the pinned set (see TrustEvaluator::recover)
};

// What a session asks about each server it meets.
class TrustEvaluator {
 public:
  virtual ~TrustEvaluator() = default;
  // Called inside the handshake, on the session's thread: it must not wait.
  virtual TrustScreening screen(const ServerTrust& trust, const std::string& host) = 0;
  // Called after a handshake refused with `recover`; `done(true)` when the chain is now valid for
  // the host and the request may be sent again. Called exactly once, from any thread.
  virtual void recover(ServerTrust trust, std::string host, std::function<void(bool)> done) = 0;
};

// One evaluation of `trust` for `host` (a DNS name or an IP address) against `anchors` only:
// chain, dates, TLS server use and host name. An anchor need not be self-signed. On failure,
// `error` receives the reason.
bool evaluateTrust(const ServerTrust& trust, const std::vector<std::vector<std::uint8_t>>& anchors,
                   const std::string& host, std::string& error);

// The system's trusted roots, read at the first evaluation that needs them and kept from then on:
// a session that judges a server by them reads them once, not at every connection.
class SystemRoots {
 public:
  SystemRoots();
  ~SystemRoots();
  SystemRoots(const SystemRoots&) = delete;
  SystemRoots& operator=(const SystemRoots&) = delete;

  // One evaluation of `trust` for `host` against the system's roots: chain, dates, TLS server use
  // and host name.
  bool evaluate(const ServerTrust& trust, const std::string& host, std::string& error) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace halvoran::net
