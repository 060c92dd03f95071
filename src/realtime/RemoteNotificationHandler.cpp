/*
 * Presents and routes the push notifications the host hands over. An opened notification is parsed
 * and recorded in the store as a pending entry of its kind. A subscription made by make then runs
 * handle on the main queue for each state, and handle acts on each pending entry once the
 * application is active and the token valid, clearing it by dispatch. taken_ remembers the version
 * of each entry acted on, so passes that rerun before a clearing action is reduced do nothing
 * twice. Only a handler built by make follows states; stop cancels that subscription.
 */
#include "realtime/RemoteNotificationHandler.h"

#include <array>
#include <utility>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/ActiveStreamReducer.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/models/Models.h"
#include "core/versions/DoWithVersion.h"
#include "logging/Logger.h"

namespace halvoran::realtime {
namespace {

using core::App::State;

// The default argument records the caller's source line, not this function's.
void logPush(logging::LogType type, std::string text, std::string_view function,
             logging::SourceLine where = logging::SourceLine::current()) {
  logging::Logger::log([text = std::move(text)] { return text; }, type,
                       logging::LogCategory::pushNotification, function, where);
}

// The event types that are routed, each with the action that records it as pending.
using PendingFactory = core::App::Action (*)(std::optional<std::string>);
// Matching is exact on the event type; an unlisted type is not routed. Each factory records the
// stream id, and passing nullopt clears that kind's entry.
constexpr std::array<std::pair<std::string_view, PendingFactory>, 4> kRouted{{
    {"message:new", &core::App::Action::messageNotificationPending},
    {"video:now", &core::App::Action::videoNotificationPending},
    {"labs:new", &core::App::Action::labsNotificationPending},
    {"in_app_notification", &core::App::Action::inAppNotificationPending},
}};

constexpr const char* kNotFound =
    "Halvoran payload not found in push notification. Defaulting to presenting the notification";

}  // namespace

std::shared_ptr<RemoteNotificationHandler> RemoteNotificationHandler::make(Parts parts,
                                                                           const States& states) {
  auto handler = std::make_shared<RemoteNotificationHandler>(std::move(parts));
  auto subscription =
      states.receive(handler->parts_.mainQueue)
          .sink([weak = std::weak_ptr(handler)](const std::shared_ptr<const State>& state) {
            // The weak capture keeps the subscription from holding the handler alive; states
            // arriving after it is gone are ignored.
            if (auto self = weak.lock()) self->handle(*state);
          });
  // The mutex guards cancellables_ against a concurrent stop.
  const std::lock_guard lock(handler->mutex_);
  handler->cancellables_.insert(std::move(subscription));
  return handler;
}

RemoteNotificationHandler::RemoteNotificationHandler(Parts parts) : parts_(std::move(parts)) {}

void RemoteNotificationHandler::stop() {
  platform::CancellableSet handles;
  {
    const std::lock_guard lock(mutex_);
    // The set is swapped out under the lock and cancelled outside it, so cancellation runs without
    // the mutex held; a second stop finds an empty set.
    std::swap(handles, cancellables_);
  }
  handles.cancelAll();
}

std::optional<PushPayload> RemoteNotificationHandler::parse(std::string_view userInfo) {
  return readPushPayload(userInfo);
}

bool RemoteNotificationHandler::shouldPresentNotification(
    const platform::UNNotification& notification) {
  const bool present = shouldPresentNotification(notification.request.content.userInfo);
  logPush(logging::LogType::info,
          present ? "Push notification recieved in the foreground and should be presented"
                  : "Push notification recieved in the foreground but should not be presented",
          "shouldPresentNotification(_:)");
  return present;
}

bool RemoteNotificationHandler::shouldPresentNotification(std::string_view userInfo) {
  const auto payload = parse(userInfo);
  if (!payload) {
    logPush(logging::LogType::error, kNotFound, "shouldPresentNotification(userInfo:)");
    // A payload that cannot be read defaults to being shown.
    return true;
  }
  return shouldPresentNotification(payload->streamId, payload->eventType);
}

bool RemoteNotificationHandler::shouldPresentNotification(const std::string& streamId,
                                                          const std::string&) {
  // Only a named stream that is open counts as the open conversation: a payload without a stream
  // id is shown even while no conversation is open.
  const auto open = activeStreamId(*parts_.store.state());
  // Example: open stream "42", incoming "42", root visible gives false; the same with the root
  // hidden gives true.
  const bool matches = !open.empty() && open == streamId;
  // A missing visibility callback counts as not visible, so the notification is shown.
  const bool visible = parts_.rootIsVisible && parts_.rootIsVisible();
  return !(matches && visible);
}

bool RemoteNotificationHandler::didReceiveNotification(
    const platform::UNNotificationResponse& response) {
  // Only the default tap is routed; any other action is logged and refused.
  if (response.actionIdentifier != platform::UNNotificationDefaultActionIdentifier) {
    logPush(logging::LogType::error, "Unkonw action identifier on selected remote notification",
            "didReceiveNotification(response:)");
    return false;
  }
  return didReceiveNotification(response.notification.request.content.userInfo);
}

// A payload that is not the library's is refused without a log line: it belongs to the host.
bool RemoteNotificationHandler::didReceiveNotification(std::string_view userInfo) {
  const auto payload = parse(userInfo);
  return payload && didReceiveNotification(payload->streamId, payload->eventType);
}

bool RemoteNotificationHandler::didReceiveNotification(const std::string& streamId,
                                                       const std::string& eventType) {
  for (const auto& [type, pending] : kRouted) {
    if (eventType == type) {
      // The first matching type wins and the pass itself happens later, from the state.
      parts_.store.dispatch(pending(streamId));
      return true;
    }
  }
  return false;
}

void RemoteNotificationHandler::handle(const State& state) {
  // shared_from_this requires ownership by a shared_ptr, which make provides.
  const auto self = shared_from_this();
  core::DoWithVersion(self, state.launchOptions, [&] { handleLaunchOptions(state); });
  // Every watched field triggers the same full pass, so a change in any of them, such as the
  // application becoming active or stream models arriving, retries all pending entries; one state
  // can run the pass several times, which take absorbs.
  const auto pass = [&] { handlePendingNotifications(state); };
  core::DoWithVersion(self, state.pendingMessageNotification, pass);
  core::DoWithVersion(self, state.pendingVideoNotification, pass);
  core::DoWithVersion(self, state.pendingLabsNotification, pass);
  core::DoWithVersion(self, state.pendingInAppNotification, pass);
  core::DoWithVersion(self, state.models->streamViewModels, pass);
  core::DoWithVersion(self, state.appActiveState, pass);
  core::DoWithVersion(self, state.currentUser, pass);
}

void RemoteNotificationHandler::handleLaunchOptions(const State& state) {
  // An empty launch options value means the launch was not reported; nothing to do.
  const auto& options = state.launchOptions.value();
  if (!options) return;
  const auto found = options->find(platform::UIApplicationLaunchOptionsRemoteNotificationKey);
  if (found == options->end()) return;
  // Only a string-valued entry is read; any other type is ignored.
  const auto* userInfo = std::any_cast<std::string>(&found->second);
  if (!userInfo) return;
  // A notification that launched the application counts as opened.
  didReceiveNotification(std::string_view(*userInfo));
}

bool RemoteNotificationHandler::take(Kind kind, const State::PendingNotification& entry) {
  // The first entry of a kind is always taken because its slot starts empty; a repeat of the same
  // identity is refused.
  if (taken_[kind] == entry.identity()) return false;
  taken_[kind] = entry.identity();
  return true;
}

void RemoteNotificationHandler::handlePendingNotifications(const State& state) {
  if (state.appActiveState.value() != core::App::AppActiveState::active) return;
  // A missing token callback counts as an invalid token.
  if (!parts_.tokenIsValid || !parts_.tokenIsValid()) return;
  passMessage(state);
  passVideo(state);
  // Navigation is requested before the entry is cleared.
  if (state.pendingLabsNotification.value() && take(labs, state.pendingLabsNotification)) {
    parts_.store.dispatch(core::App::Action::navigateToLabsNext(true));
    parts_.store.dispatch(core::App::Action::labsNotificationPending(std::nullopt));
  }
  if (state.pendingInAppNotification.value() && take(inApp, state.pendingInAppNotification)) {
    parts_.store.dispatch(core::App::Action::navigateToNotificationCenterNext(true));
    parts_.store.dispatch(core::App::Action::inAppNotificationPending(std::nullopt));
  }
}

void RemoteNotificationHandler::passMessage(const State& state) {
  const auto& entry = state.pendingMessageNotification;
  if (!entry.value()) return;
  const auto& streamId = entry.value()->streamId;
  // A message for a stream not yet in the models waits; take comes after this check, so the entry
  // is not marked while waiting and the pass retries when stream models change.
  if (!core::ActiveStreamReducer::stream(streamId, *state.models)) return;
  if (!take(message, entry)) return;
  logPush(logging::LogType::info,
          "Setting active stream ID to " + streamId + " from push notification",
          "handlePendingNotifications(current:)");
  parts_.store.dispatch(core::EventStream::Action::setActiveStream(streamId));
  parts_.store.dispatch(core::App::Action::messageNotificationPending(std::nullopt));
}

void RemoteNotificationHandler::passVideo(const State& state) {
  const auto& entry = state.pendingVideoNotification;
  if (!entry.value()) return;
  const auto& pending = *entry.value();
  // Example: received 121 s ago exceeds 120 s, so nothing is dispatched; exactly 120 s still
  // proceeds.
  if (parts_.clock->now() - pending.receivedAt > kVideoMaxAge) return;
  if (!core::ActiveStreamReducer::stream(pending.streamId, *state.models)) return;
  if (!take(video, entry)) return;
  logPush(logging::LogType::info,
          "Setting active stream ID to " + pending.streamId +
              " and starting video from push notification",
          "handlePendingNotifications(current:)");
  // The active stream is set only when it differs.
  if (activeStreamId(state) != pending.streamId) {
    parts_.store.dispatch(core::EventStream::Action::setActiveStream(pending.streamId));
  }
  // The pending video is cleared only once loadStream's done runs, whatever its outcome; the
  // dispatcher is copied so the closure does not touch this handler.
  parts_.loadStream([dispatch = parts_.store.dispatch] {
    dispatch(core::App::Action::videoNotificationPending(std::nullopt));
  });
}

}  // namespace halvoran::realtime
