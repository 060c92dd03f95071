#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/json/JsonDocument.h"
#include "model/json/JsonValue.h"

namespace halvoran::realtime {

// The data object of a frame, kept together with the parsed text it points into.
class PayloadData {
 public:
  PayloadData(std::shared_ptr<const model::json::JsonDocument> document,
              model::json::JsonValue object)
      : document_(std::move(document)), object_(object) {}

  const model::json::JsonValue& object() const { return object_; }
  bool empty() const { return object_.members().empty(); }
  std::optional<model::json::JsonValue> member(std::string_view key) const {
    return object_.member(key);
  }
  std::optional<std::int64_t> integer(std::string_view key) const;
  std::optional<std::string> string(std::string_view key) const;
  std::optional<bool> boolean(std::string_view key) const;

 private:
  std::shared_ptr<const model::json::JsonDocument> document_;
  model::json::JsonValue object_;
};

// One event of the real-time channel, received or to be published.
struct WebSocketPayload {
  enum class Event {
    messageAdded,
    encounterUpdated,
    encounterDestroyed,
    messageTyping,
    videoNow,
    benefitsUpdated,
    benefitsRTEFailure,
    planStarted,
    inAppNotification,
    unknown,
  };
  enum class Action { providerDeletedMessage, unknown };

  std::string channelId;
  Event event = Event::unknown;
  std::optional<PayloadData> data;
  std::optional<Action> action;
  std::optional<std::int64_t> messageId;

  // The event of a wire text: exact and case-sensitive; anything else is `unknown`.
  static Event eventOf(std::string_view text);
  static std::string_view wireText(Event event);
  static Action actionOf(std::string_view text);
  static std::string_view text(Action action);

  // A payload from the members "channel", "event" and "data" of one object (each absent when the
  // member is missing): none unless the channel and event are texts and the data an object.
  static std::optional<WebSocketPayload> make(
      std::shared_ptr<const model::json::JsonDocument> document,
      std::optional<model::json::JsonValue> channel, std::optional<model::json::JsonValue> event,
      std::optional<model::json::JsonValue> data);
};

// The channel the client names for a stream in the frames it sends.
std::string outgoingChannel(std::string_view streamId);

// The typing notice for a stream, sent in the patient's name; it passes the same checks as a
// received frame.
std::optional<WebSocketPayload> typingPayload(std::string_view streamId, std::string_view name);

// The texts of the two outgoing frames (one JSON object each, pretty-printed); none when the frame
// cannot be written.
std::optional<std::string> publishFrame(const WebSocketPayload& payload);
std::optional<std::string> subscribeFrame(const std::vector<std::string>& channels);

}  // namespace halvoran::realtime
