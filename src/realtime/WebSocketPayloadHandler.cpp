/*
 * Decodes each text frame from the realtime socket and turns it into store actions and effect
 * reloads. handle checks the text is UTF-8 and parses it through decodePayload, then switches on
 * the event to one private handler. Each handler reads the fields it needs from the frame's data
 * through filled; when one is missing it logs and returns, otherwise it dispatches to the store or
 * calls RealtimeEffects. Several handlers act only when the frame's stream id, taken from its
 * channel, equals the store's active stream id. Chains of reloads go through runInOrder, so each
 * fetch waits for the one before it to complete.
 */
#include "realtime/WebSocketPayloadHandler.h"

#include <vector>

#include "core/effects/EncounterEffects.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "logging/Logger.h"
#include "model/MembershipStream.h"
#include "model/json/JsonDocument.h"
#include "net/Utf8.h"

namespace halvoran::realtime {
namespace {

using Done = RealtimeEffects::Done;
using Step = std::function<void(Done)>;
using Event = WebSocketPayload::Event;

// Logs a fixed text as an error in the web socket category, tagged with the calling function's
// name and source line.
void logError(std::string_view text, std::string_view function,
              logging::SourceLine where = logging::SourceLine::current()) {
  logging::Logger::log([text] { return std::string(text); }, logging::LogType::error,
                       logging::LogCategory::webSocket, function, where);
}

// Runs the steps one after the other: each starts when the one before has called its `done`.
void runInOrder(std::vector<Step> steps, std::size_t next = 0) {
  // Past the last step the chain simply ends; a step that never calls its done stops every step
  // after it.
  if (next >= steps.size()) return;
  // The step is copied out before the vector is moved into its continuation, so the callable being
  // run is not the one inside the moved vector.
  auto step = steps[next];
  step([steps = std::move(steps), next]() mutable { runInOrder(std::move(steps), next + 1); });
}

// "counts": an object whose every member is an integer, or nothing.
std::optional<core::UnreadCounts> countsOf(const PayloadData& data) {
  const auto counts = data.member("counts");
  if (!counts || !counts->isObject()) return std::nullopt;
  core::UnreadCounts out;
  for (const auto& [key, value] : counts->members()) {
    const auto count = value.integer();
    // One member that is not an integer rejects the whole object: {"a": 2, "b": "x"} gives none,
    // while an empty object gives an empty map.
    if (!count) return std::nullopt;
    out.emplace(std::string(key), *count);
  }
  return out;
}

// The data of a payload when it holds anything.
const PayloadData* filled(const WebSocketPayload& payload) {
  // Data that is present but empty counts as absent, so every handler's field lookup sees null.
  return payload.data && !payload.data->empty() ? &*payload.data : nullptr;
}

}  // namespace

std::string streamIdOf(const WebSocketPayload& payload) {
  return core::streamIdOfChannel(payload.channelId);
}

WebSocketPayloadHandler::WebSocketPayloadHandler(StoreLink store,
                                                 std::shared_ptr<RealtimeEffects> effects,
                                                 platform::QueuePtr mainQueue)
    : store_(std::move(store)), effects_(std::move(effects)), mainQueue_(std::move(mainQueue)) {}

std::string WebSocketPayloadHandler::activeStreamId() const {
  // Read from the store's current state on every call, so each check sees the stream that is open
  // at that moment.
  return realtime::activeStreamId(*store_.state());
}

void WebSocketPayloadHandler::handle(std::string_view text) {
  const auto payload = decodePayload(text);
  // A frame that fails to decode was already logged by decodePayload and is dropped here.
  if (!payload) return;
  switch (payload->event) {
    case Event::messageAdded:
      return loadStreamEvent(*payload);
    case Event::encounterUpdated:
      return encounterUpdated(*payload);
    case Event::encounterDestroyed:
      return deleteEncounter(*payload);
    case Event::messageTyping:
      return updateTyping(*payload);
    case Event::videoNow:
      return loadStreamForVideo(*payload);
    case Event::benefitsUpdated:
      return loadStreamForBenefits(*payload);
    case Event::benefitsRTEFailure:
      return showError(*payload);
    case Event::planStarted:
      return loadStreamForPlan(*payload);
    case Event::inAppNotification:
      return updateNotificationCount(*payload);
    case Event::unknown:
      return logError("Could not handle unknown web socket event:", "handle(_:)");
  }
}

std::optional<WebSocketPayload> WebSocketPayloadHandler::decodePayload(
    std::string_view text) const {
  static constexpr std::string_view kFunction = "decodePayload(_:)";
  // Checked before parsing, so invalid byte sequences are reported apart from JSON errors.
  if (!net::isValidUtf8(text)) {
    logError("Could not convert WebSocket payload to utf8 data.", kFunction);
    return std::nullopt;
  }
  auto parsed = model::json::JsonDocument::parse(text);
  // A frame is a whole document: a bare number, text or literal is refused like broken JSON.
  const auto isFragment = [](const model::json::JsonValue& root) {
    return !root.isObject() && !root.isArray();
  };
  if (!parsed || isFragment(parsed->root())) {
    // The log names which refusal applied: the parser's own error description, or the fragment
    // reason.
    const auto reason = parsed ? std::string("the text is a fragment, not an object or array")
                               : parsed.error().description();
    logging::Logger::logError(
        reason, "Failed to decode WebSocket payload:", logging::LogCategory::webSocket, kFunction);
    return std::nullopt;
  }
  // The parsed document moves into a shared pointer, which is handed to WebSocketPayload::make
  // together with values read from its root.
  auto document = std::make_shared<const model::json::JsonDocument>(std::move(parsed).value());
  const auto root = document->root();
  // An array passes the fragment check but is refused here, because only an object can have
  // channel, event and data members.
  if (!root.isObject()) {
    logError("Could not parse WebSocket payload into JSON.", kFunction);
    return std::nullopt;
  }
  auto payload = WebSocketPayload::make(document, root.member("channel"), root.member("event"),
                                        root.member("data"));
  // make decides whether those members form a payload; when it gives none, that is logged and none
  // is returned.
  if (!payload) logError("Could not parse WebSocket payload into WebSocketPayload.", kFunction);
  return payload;
}

// A provider's deletion removes the message and loads nothing; any other update reloads the
// encounter. Either way a message id that came with it removes that message as well.
void WebSocketPayloadHandler::encounterUpdated(const WebSocketPayload& payload) {
  if (payload.action == WebSocketPayload::Action::providerDeletedMessage) {
    if (payload.messageId) {
      store_.dispatch(core::EventStream::Action::eventDeletedBy(*payload.messageId));
    }
  } else {
    // Any action other than a provider's deletion runs the reload chain in loadEncounter, which
    // needs encounter_id in the data.
    loadEncounter(payload);
  }
  if (payload.messageId) {
    store_.dispatch(core::EventStream::Action::eventDeletedBy(*payload.messageId));
  }
}

void WebSocketPayloadHandler::loadStreamEvent(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  const auto id = data ? data->integer("message_id") : std::nullopt;
  if (!id) return logError("message_id not present in payload", "loadStreamEvent(_:)");
  // The event list is fetched first. Only after that completes does the callback mark the stream
  // as having received a message, and the single message is fetched only if that stream is still
  // the open one. weak_from_this needs the handler to be owned by a shared_ptr; once the handler
  // is gone, the lock fails and the callback does nothing.
  effects_->fetchEvents([weak = weak_from_this(), streamId = streamIdOf(payload), messageId = *id] {
    auto self = weak.lock();
    if (!self) return;
    self->store_.dispatch(core::EventStream::Action::streamViewStateUpdated(
        streamId, core::EventStream::StreamViewStateUpdate::messageReceived(true)));
    if (streamId == self->activeStreamId()) self->effects_->fetchStreamEvent(messageId, [] {});
  });
}

void WebSocketPayloadHandler::loadEncounter(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  auto id = data ? data->string("encounter_id") : std::nullopt;
  if (!id) return logError("encounter_id not present in payload", "loadEncounter(_:)");
  // Only the effects pointer is captured, so the chain continues even if the handler itself is
  // released.
  auto effects = effects_;
  // Events, then the encounter by id, then the active stream; each fetch starts only after the one
  // before has called done.
  runInOrder({[effects](Done done) { effects->fetchEvents(std::move(done)); },
              [effects, id = *id](Done done) { effects->fetchEncounter(id, std::move(done)); },
              [effects](Done done) { effects->fetchActiveStream(std::move(done)); }});
}

void WebSocketPayloadHandler::deleteEncounter(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  auto id = data ? data->string("encounter_id") : std::nullopt;
  if (!id) return logError("encounter_id not present in payload", "deleteEncounter(_:)");
  auto effects = effects_;
  // The same chain as loadEncounter, except that the active stream is refetched before the
  // encounter, which is looked up together with the frame's channel.
  runInOrder({[effects](Done done) { effects->fetchEvents(std::move(done)); },
              [effects](Done done) { effects->fetchActiveStream(std::move(done)); },
              [effects, id = *id, channel = payload.channelId](Done done) {
                effects->fetchEncounterForChannel(id, channel, std::move(done));
              }});
}

void WebSocketPayloadHandler::updateTyping(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  const auto name = data ? data->string("name") : std::nullopt;
  const auto status = data ? data->boolean("status") : std::nullopt;
  // Both fields must be present; a status of false is a valid stop-typing signal, not a missing
  // one.
  if (!name || !status) {
    return logError("name or status not present in payload", "updateTyping(_:)");
  }
  dispatchTyping(streamIdOf(payload), *name, *status);
}

void WebSocketPayloadHandler::dispatchTyping(const std::string& streamId, const std::string& name,
                                             bool isTyping) {
  // Typing in any stream but the open one is dropped.
  if (streamId != activeStreamId()) return;
  store_.dispatch(core::EventStream::Action::participantsTyping(streamId, {name}, isTyping));
}

// Only the open stream's visit is announced: a frame for any other stream (or with none open)
// would offer the open stream's patient a visit that is not theirs.
void WebSocketPayloadHandler::loadStreamForVideo(const WebSocketPayload& payload) {
  const auto streamId = streamIdOf(payload);
  const auto open = activeStreamId();
  // The emptiness test matters: with no stream open and a channel that yields an empty id,
  // equality alone would pass.
  if (open.empty() || streamId != open) {
    logging::Logger::log([&streamId] { return "video:now for stream " + streamId + ", not open"; },
                         logging::LogType::debug, logging::LogCategory::webSocket,
                         "loadStreamForVideo(_:)");
    return;
  }
  // The check for a conversation in front and the load both run on the main queue; when a
  // conversation is already in front, nothing is loaded.
  mainQueue_->async([effects = effects_] {
    if (effects->conversationInFront()) return;
    effects->loadStream([] {});
  });
}

void WebSocketPayloadHandler::loadStreamForBenefits(const WebSocketPayload& payload) {
  if (streamIdOf(payload) == activeStreamId()) effects_->fetchActiveStream([] {});
}

void WebSocketPayloadHandler::showError(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  auto message = data ? data->string("error_message") : std::nullopt;
  if (!message) return logError("error_message not present in payload", "showError(_:)");
  // The error carries a fixed title and the server's message; after it is dispatched, the active
  // stream is refetched.
  net::CError error;
  error.title = "Oops, something went wrong";
  error.message = std::move(*message);
  store_.dispatch(core::App::Action::error(std::move(error)));
  effects_->fetchActiveStream([] {});
}

void WebSocketPayloadHandler::loadStreamForPlan(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  const auto planId = data ? data->integer("plan_id") : std::nullopt;
  if (!planId) {
    return logError("plan_id not present in plan channel payload", "loadStreamForPlan(_:)");
  }
  const auto state = store_.state();
  // Reads the open stream from the current state; the reload happens only when that stream exists
  // and its plan id equals plan_id.
  const auto& stream = state->activeStream->stream.value();
  if (!stream || stream->plan.id != *planId) return;
  effects_->fetchActiveStream([] {});
}

void WebSocketPayloadHandler::updateNotificationCount(const WebSocketPayload& payload) {
  const auto* data = filled(payload);
  // No data, no counts member and a malformed counts object all end in the same log.
  auto counts = data ? countsOf(*data) : std::nullopt;
  if (!counts) {
    return logError("notification count not present in payload or malformed",
                    "updateNotificationCount(_:)");
  }
  store_.dispatch(core::App::Action::updateNotificationCount(std::move(*counts)));
}

}  // namespace halvoran::realtime
