#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "platform/dispatch/Queue.h"
#include "realtime/WebSocketTransport.h"

namespace halvoran::net {
class TrustEvaluator;
}  // namespace halvoran::net

namespace halvoran::realtime {

// The sockets of the real-time channel: WebSocket over TLS over TCP, on one thread of the
// transport's own. Every handshake is judged by the trust evaluator (the REST session's pinning),
// or by the system's roots and the host name when none is given; a chain that the evaluator wants
// repaired is repaired once and the connection made again. Each socket reports its events on
// `delegateQueue`, in order. Only "wss" URLs are opened: the opening request carries a token.
class BeastWebSocketTransport final : public WebSocketTransport {
 public:
  struct Limits {
    std::chrono::seconds handshakeTimeout{60};
    std::chrono::seconds closeTimeout{5};  // a close the server does not answer drops the socket
  };

  BeastWebSocketTransport(std::shared_ptr<net::TrustEvaluator> trust,
                          platform::QueuePtr delegateQueue, Limits limits);
  BeastWebSocketTransport(std::shared_ptr<net::TrustEvaluator> trust,
                          platform::QueuePtr delegateQueue)
      : BeastWebSocketTransport(std::move(trust), std::move(delegateQueue), Limits{}) {}
  ~BeastWebSocketTransport() override;
  BeastWebSocketTransport(const BeastWebSocketTransport&) = delete;
  BeastWebSocketTransport& operator=(const BeastWebSocketTransport&) = delete;

  std::shared_ptr<WebSocketConnection> open(OpeningRequest request, SocketEvents events) override;

  struct Impl;

 private:
  std::shared_ptr<Impl> impl_;
};

// The close code that goes on the wire for `code`. The client closes on purpose, so a code that
// only names a state and may not be sent (0, 1005, 1006, 1015 and any other code outside
// 1000-1003, 1007-1014 and 3000-4999) goes as 1000, normal closure: a close frame always carries
// a status.
int wireCloseCode(int code);

}  // namespace halvoran::realtime
