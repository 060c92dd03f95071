#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace halvoran::realtime {

// What a push payload names: the stream (empty when the payload names none) and the event type.
struct PushPayload {
  // The largest payload read; the push service delivers a few kilobytes at most.
  static constexpr std::size_t kMaxSize = std::size_t(16) << 10;

  std::string streamId;
  std::string eventType;

  friend bool operator==(const PushPayload&, const PushPayload&) = default;
};

// Reads a payload's JSON text: its "data" must be an object with a text "event"; its "stream_id"
// is used when it is a text. None for anything else, and for a text longer than kMaxSize.
std::optional<PushPayload> readPushPayload(std::string_view userInfo);

}  // namespace halvoran::realtime
