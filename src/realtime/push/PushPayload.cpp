/*
 * Parses a push notification's JSON text into the event type and stream id found under its data
 * object.
 */
#include "realtime/push/PushPayload.h"

#include "model/json/JsonDocument.h"
#include "model/json/ObjectReader.h"

namespace halvoran::realtime {

std::optional<PushPayload> readPushPayload(std::string_view userInfo) {
  // The size is checked before parsing, so oversized text is never parsed at all.
  if (userInfo.size() > PushPayload::kMaxSize) return std::nullopt;
  const auto document = model::json::JsonDocument::parse(userInfo);
  if (!document) return std::nullopt;
  model::json::ObjectReader root(document->root());
  const auto data = root.value("data");
  if (!root.ok() || !data || data->kind() != model::json::JsonKind::object) return std::nullopt;
  model::json::ObjectReader fields(*data);
  PushPayload payload;
  fields.required("event", payload.eventType).lenient("stream_id", payload.streamId);
  if (!fields.ok()) return std::nullopt;
  return payload;
}

}  // namespace halvoran::realtime
