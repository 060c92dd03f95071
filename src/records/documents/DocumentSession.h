#pragma once

#include <cstddef>
#include <memory>

namespace halvoran::net {
class CurlSession;
class NetworkURLSession;
class TrustEvaluator;
}  // namespace halvoran::net

namespace halvoran::records {

// The session health documents download through: https only, for the request and every redirect,
// with the default redirect count, and a body of at most kMaxDocumentSize once decoded (a longer
// one fails with the transport's size error and reaches no cache). It adds none of the REST calls'
// headers and no request token, and pins nothing: the handshake is judged by `trust` when given,
// else by the system's roots and the host name.
inline constexpr std::size_t kMaxDocumentSize = std::size_t(64) << 20;
std::shared_ptr<net::CurlSession> makeDocumentSession(
    std::shared_ptr<net::TrustEvaluator> trust = nullptr);

// The process-wide document session: the real one, made on first use, unless another was
// installed. Safe from any thread.
std::shared_ptr<net::NetworkURLSession> documentSession();
// Makes `session` the process-wide one (null: back to the real one) and returns the previous.
std::shared_ptr<net::NetworkURLSession> installDocumentSession(
    std::shared_ptr<net::NetworkURLSession> session);

}  // namespace halvoran::records
