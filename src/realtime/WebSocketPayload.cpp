/*
 * Maps the event and action texts of the real-time channel to their enums, turns the members of
 * one parsed frame into a payload and writes the two outgoing frames. Received data stays a
 * JsonValue that points into a shared JsonDocument, and PayloadData keeps that document alive with
 * it. Outgoing data is converted back to boost::json and pretty-printed. typingPayload serializes
 * and reparses its own frame, so it passes through `make` like a received one.
 */
#include "realtime/WebSocketPayload.h"

#include <array>
#include <boost/json.hpp>
#include <utility>

#include "platform/foundation/Uuid.h"

namespace halvoran::realtime {
namespace {

using model::json::JsonKind;
using model::json::JsonValue;
using Event = WebSocketPayload::Event;

// wireText indexes this table by enum value, so entries must keep the enum's order and count; for
// example messageTyping is 3 and reads "message:typing".
constexpr std::array<std::pair<Event, std::string_view>, 10> kEvents{{
    {Event::messageAdded, "message:added"},
    {Event::encounterUpdated, "encounter:updated"},
    {Event::encounterDestroyed, "encounter:destroyed"},
    {Event::messageTyping, "message:typing"},
    {Event::videoNow, "video:now"},
    {Event::benefitsUpdated, "benefits:updated"},
    {Event::benefitsRTEFailure, "benefits:rte-failure"},
    {Event::planStarted, "plan:started"},
    {Event::inAppNotification, "in_app_notification"},
    {Event::unknown, "unknown"},
}};

// A read value as the writer takes it back: integral numbers stay integers.
boost::json::value toWritable(const JsonValue& value) {
  // Absent and null values both end up written as JSON null.
  switch (value.kind()) {
    case JsonKind::boolean:
      return *value.boolean();
    case JsonKind::number:
      // Integral numbers are tried first, so 5 is written back as 5, not 5.0.
      if (auto integer = value.integer()) return *integer;
      return *value.number();
    case JsonKind::string:
      return boost::json::string(*value.string());
    case JsonKind::array: {
      boost::json::array out;
      const auto elements = value.array();
      for (const auto element : *elements) out.push_back(toWritable(element));
      return out;
    }
    case JsonKind::object: {
      boost::json::object out;
      for (const auto& [key, member] : value.members()) out[key] = toWritable(member);
      return out;
    }
    case JsonKind::absent:
    case JsonKind::null:
      break;
  }
  return nullptr;
}

// Two-space indentation, one member or element a line.
void writePretty(std::string& out, const boost::json::value& value, int depth) {
  // Empty objects and arrays fall through to serialize and print as {} and [].
  const auto indent = [&](int level) { out.append(std::size_t(level) * 2, ' '); };
  if (value.is_object() && !value.get_object().empty()) {
    out += "{\n";
    bool first = true;
    for (const auto& member : value.get_object()) {
      if (!std::exchange(first, false)) out += ",\n";
      indent(depth + 1);
      // Keys are serialized as JSON strings so quotes and escapes are kept. For example {"a":[1]}
      // prints as {, then   "a" : [, then     1, then   ], then }, one per line.
      out += boost::json::serialize(boost::json::value(member.key())) + " : ";
      writePretty(out, member.value(), depth + 1);
    }
    out += "\n";
    indent(depth);
    out += "}";
  } else if (value.is_array() && !value.get_array().empty()) {
    out += "[\n";
    bool first = true;
    for (const auto& element : value.get_array()) {
      if (!std::exchange(first, false)) out += ",\n";
      indent(depth + 1);
      writePretty(out, element, depth + 1);
    }
    out += "\n";
    indent(depth);
    out += "]";
  } else {
    out += boost::json::serialize(value);
  }
}

std::string pretty(const boost::json::value& value) {
  std::string out;
  writePretty(out, value, 0);
  return out;
}

// The action and its message id, read from "data" → "meta".
void readMeta(const JsonValue& data, WebSocketPayload& payload) {
  const auto meta = data.member("meta");
  // Without an object "meta", or a text "action" in it, neither the action nor the message id is
  // set.
  if (!meta || !meta->isObject()) return;
  const auto action = meta->member("action");
  const auto text = action ? action->string() : std::nullopt;
  if (!text) return;
  payload.action = WebSocketPayload::actionOf(*text);
  // message_id is read only when an action was found, and a non-integer id leaves messageId empty.
  if (const auto id = meta->member("message_id")) payload.messageId = id->integer();
}

}  // namespace

std::optional<std::int64_t> PayloadData::integer(std::string_view key) const {
  const auto value = object_.member(key);
  return value ? value->integer() : std::nullopt;
}

std::optional<std::string> PayloadData::string(std::string_view key) const {
  const auto value = object_.member(key);
  const auto text = value ? value->string() : std::nullopt;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<bool> PayloadData::boolean(std::string_view key) const {
  const auto value = object_.member(key);
  return value ? value->boolean() : std::nullopt;
}

Event WebSocketPayload::eventOf(std::string_view text) {
  for (const auto& [event, wire] : kEvents) {
    // unknown is skipped, so the text "unknown" still falls to the final return.
    if (event != Event::unknown && wire == text) return event;
  }
  return Event::unknown;
}

std::string_view WebSocketPayload::wireText(Event event) {
  return kEvents[static_cast<std::size_t>(event)].second;
}

WebSocketPayload::Action WebSocketPayload::actionOf(std::string_view text) {
  // Only this exact text is recognised; any other action text is unknown.
  return text == "provider delete message" ? Action::providerDeletedMessage : Action::unknown;
}

std::string_view WebSocketPayload::text(Action action) {
  return action == Action::providerDeletedMessage ? "providerDeletedMessage" : "unknown";
}

std::optional<WebSocketPayload> WebSocketPayload::make(
    std::shared_ptr<const model::json::JsonDocument> document, std::optional<JsonValue> channel,
    std::optional<JsonValue> event, std::optional<JsonValue> data) {
  const auto channelText = channel ? channel->string() : std::nullopt;
  const auto eventText = event ? event->string() : std::nullopt;
  // The document travels with the data, so the JsonValue stays valid as long as the payload.
  if (!channelText || !eventText || !data || !data->isObject()) return std::nullopt;
  WebSocketPayload payload;
  payload.channelId = std::string(*channelText);
  payload.event = eventOf(*eventText);
  readMeta(*data, payload);
  payload.data.emplace(std::move(document), *data);
  return payload;
}

std::string outgoingChannel(std::string_view streamId) {
  return "stream:" + std::string(streamId);
}

std::optional<WebSocketPayload> typingPayload(std::string_view streamId, std::string_view name) {
  // For example, stream "42" gives channel "stream:42", event "message:typing" and data {"name":
  // name}.
  const boost::json::object frame{{"channel", outgoingChannel(streamId)},
                                  {"event", WebSocketPayload::wireText(Event::messageTyping)},
                                  {"data", boost::json::object{{"name", name}}}};
  auto parsed = model::json::JsonDocument::parse(boost::json::serialize(frame));
  if (!parsed) return std::nullopt;
  // The document is shared with the payload's data, which points into it after this function
  // returns.
  auto document = std::make_shared<const model::json::JsonDocument>(std::move(parsed).value());
  const auto root = document->root();
  return WebSocketPayload::make(document, root.member("channel"), root.member("event"),
                                root.member("data"));
}

std::optional<std::string> publishFrame(const WebSocketPayload& payload) {
  // Each call draws a random id, so two publishes of the same payload never share one; a payload
  // without data sends null.
  boost::json::object dictionary{
      {"id", platform::Uuid::random().text()},
      {"channel", payload.channelId},
      {"event", WebSocketPayload::wireText(payload.event)},
      {"data", payload.data ? toWritable(payload.data->object()) : boost::json::value(nullptr)}};
  // The single event is wrapped in a one-element array under "publish".
  const boost::json::object frame{{"publish", boost::json::array{std::move(dictionary)}}};
  return pretty(frame);
}

std::optional<std::string> subscribeFrame(const std::vector<std::string>& channels) {
  boost::json::array list;
  for (const auto& channel : channels) list.emplace_back(channel);
  // The frame is {"subscribe": [channels...]}, written in the same pretty form.
  return pretty(boost::json::object{{"subscribe", std::move(list)}});
}

}  // namespace halvoran::realtime
