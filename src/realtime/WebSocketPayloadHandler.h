#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dispatch/Queue.h"
#include "realtime/RealtimeEffects.h"
#include "realtime/StoreLink.h"
#include "realtime/WebSocketPayload.h"

namespace halvoran::realtime {

// Turns every received text frame into actions and reloads. It keeps nothing between frames: each
// frame is decoded by itself and handled by the handler of its event; a frame that cannot be
// decoded, or whose data lack what its event needs, is logged and dropped.
class WebSocketPayloadHandler : public std::enable_shared_from_this<WebSocketPayloadHandler> {
 public:
  WebSocketPayloadHandler(StoreLink store, std::shared_ptr<RealtimeEffects> effects,
                          platform::QueuePtr mainQueue);
  virtual ~WebSocketPayloadHandler() = default;

  virtual void handle(std::string_view text);
  std::optional<WebSocketPayload> decodePayload(std::string_view text) const;

 private:
  void encounterUpdated(const WebSocketPayload& payload);
  void loadStreamEvent(const WebSocketPayload& payload);
  void loadEncounter(const WebSocketPayload& payload);
  void deleteEncounter(const WebSocketPayload& payload);
  void updateTyping(const WebSocketPayload& payload);
  void dispatchTyping(const std::string& streamId, const std::string& name, bool isTyping);
  void loadStreamForVideo(const WebSocketPayload& payload);
  void loadStreamForBenefits(const WebSocketPayload& payload);
  void showError(const WebSocketPayload& payload);
  void loadStreamForPlan(const WebSocketPayload& payload);
  void updateNotificationCount(const WebSocketPayload& payload);

  std::string activeStreamId() const;

  const StoreLink store_;
  const std::shared_ptr<RealtimeEffects> effects_;
  const platform::QueuePtr mainQueue_;
};

// The frame's stream id: its channel with every "halvoran:pubsub:stream:" removed.
std::string streamIdOf(const WebSocketPayload& payload);

}  // namespace halvoran::realtime
