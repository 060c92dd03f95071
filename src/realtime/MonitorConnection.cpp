/*
 * Adapts the WebSocket monitor to the core layer's real-time connection: connect and disconnect
 * are forwarded, and typing notices become published payloads.
 */
#include "realtime/MonitorConnection.h"

#include "realtime/WebSocketMonitor.h"
#include "realtime/WebSocketPayload.h"

namespace halvoran::realtime {

MonitorConnection::MonitorConnection(std::shared_ptr<WebSocketMonitor> monitor)
    : monitor_(std::move(monitor)) {}

void MonitorConnection::connect(platform::Date offlineSince, const std::string& webSocketURL) {
  monitor_->connect(offlineSince, webSocketURL);
}

void MonitorConnection::disconnect(int closeCode) {
  monitor_->disconnect(closeCode);
}

bool MonitorConnection::publishTyping(const std::string& streamId, const std::string& name) {
  const auto payload = typingPayload(streamId, name);
  // When no typing payload can be built, nothing is published and false tells the caller.
  if (!payload) return false;
  monitor_->publish(*payload);
  return true;
}

}  // namespace halvoran::realtime
