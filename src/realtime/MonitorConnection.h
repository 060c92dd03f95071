#pragma once

#include <memory>
#include <string>

#include "core/session/RealtimeConnection.h"

namespace halvoran::realtime {

class WebSocketMonitor;

// The WebSocket monitor as the core layer drives it: the session opens and closes the socket
// through it, and the conversation publishes the patient's typing notices.
class MonitorConnection final : public core::RealtimeConnection {
 public:
  explicit MonitorConnection(std::shared_ptr<WebSocketMonitor> monitor);

  void connect(platform::Date offlineSince, const std::string& webSocketURL) override;
  void disconnect(int closeCode) override;
  bool publishTyping(const std::string& streamId, const std::string& name) override;

 private:
  std::shared_ptr<WebSocketMonitor> monitor_;
};

}  // namespace halvoran::realtime
