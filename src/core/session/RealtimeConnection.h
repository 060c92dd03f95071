#pragma once

#include <string>

#include "core/di/DI.h"
#include "platform/time/DateProvider.h"

namespace halvoran::core {

// The real-time socket as the session drives it; the WebSocket monitor implements it.
class RealtimeConnection {
 public:
  virtual ~RealtimeConnection() = default;
  // Opens the socket at `webSocketURL`, telling the service what was missed since `offlineSince`.
  virtual void connect(platform::Date offlineSince, const std::string& webSocketURL) = 0;
  // Closes an open socket with `closeCode`; nothing when none is open.
  virtual void disconnect(int closeCode) = 0;
  // Tells the others in stream `streamId` that `name` is typing; false when no notice can be made
  // of these values (nothing is sent then).
  virtual bool publishTyping(const std::string& streamId, const std::string& name) = 0;
};

inline constexpr DI::Key<RealtimeConnection> kRealtimeConnection{DI::Slot::webSocketMonitor};

}  // namespace halvoran::core
