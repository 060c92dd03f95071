#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvoran::realtime {

// The one HTTP request that opens a socket.
struct OpeningRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
};

// What one socket reports, in order, on the monitor's delegate queue. After `closed` or `failed`
// the socket reports nothing more; a socket the client closes itself reports nothing at all.
struct SocketEvents {
  std::function<void()> opened;
  std::function<void(std::string text)> text;
  std::function<void()> data;
  std::function<void(int code)> closed;            // the server's close, with its code
  std::function<void(std::string reason)> failed;  // ended without a closing handshake
};

using SendCompletion = std::function<void(std::optional<std::string> error)>;

// One socket. Its receive loop belongs to it alone and ends with it.
class WebSocketConnection {
 public:
  virtual ~WebSocketConnection() = default;
  // Writes go out one at a time, in the order given.
  virtual void send(std::string text, SendCompletion done) = 0;
  virtual void ping(SendCompletion pong) = 0;
  // Codes that may not travel (0, 1005, 1006) close with 1000, normal closure, on the wire.
  virtual void close(int code) = 0;
};

class WebSocketTransport {
 public:
  virtual ~WebSocketTransport() = default;
  virtual std::shared_ptr<WebSocketConnection> open(OpeningRequest request,
                                                    SocketEvents events) = 0;
};

}  // namespace halvoran::realtime
