#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "net/NetworkURLSession.h"

namespace halvoran::net {

class TrustEvaluator;

// What a session lets a request do; the defaults are the REST gateway's.
struct CurlSessionLimits {
  static constexpr std::size_t kDefaultMaxBodySize = std::size_t(64) << 20;
  bool httpsOnly = false;  // plain http is refused, also as a redirect's target
  long maxRedirects = 16;
  // A longer answer, counted after decoding, fails with the size error: a small compressed body
  // can decode to any length.
  std::size_t maxBodySize = kDefaultMaxBodySize;
  // Stands for a libcurl built without OpenSSL, which cannot take the trust evaluator's check:
  // such a session sends nothing that the evaluator should judge. For tests.
  bool withoutTlsHook = false;
};

// The limits of the REST session and of the recovery downloads: https only (redirects too), and
// answers no longer than the longest JSON text the library reads.
CurlSessionLimits httpsJsonLimits();

// The library's HTTPS session: libcurl's multi interface driven by an Asio loop on one thread of
// the session's own, so no thread waits for a request. Ephemeral: cookies live in memory for the
// session's life and nothing is written to disk. Answers are decoded (gzip, deflate, brotli),
// HTTP/2 is used where the server offers it, redirects are followed, and a request's timeout is
// an idle timeout. Every TLS handshake is judged by the trust evaluator when one is given, else
// by the system's roots and the host name; TLS sessions are never resumed, so every connection's
// chain is judged. A request is sent once per call: when a reused connection dies under it, the
// call fails with the lost connection instead of libcurl sending it again.
class CurlSession final : public NetworkURLSession {
 public:
  using Limits = CurlSessionLimits;

  explicit CurlSession(std::shared_ptr<TrustEvaluator> trust = nullptr,
                       std::string label = "com.halvoran.apiGateway.URLSessionDelegateQueue",
                       Limits limits = {});
  ~CurlSession() override;
  CurlSession(const CurlSession&) = delete;
  CurlSession& operator=(const CurlSession&) = delete;

  void data(const URLRequest& request, DataCompletion completion) override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace halvoran::net
