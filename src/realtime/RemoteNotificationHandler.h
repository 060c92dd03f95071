#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "core/state/app/AppState.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Uuid.h"
#include "platform/notifications/UserNotifications.h"
#include "platform/publisher/Cancellable.h"
#include "platform/publisher/Publisher.h"
#include "platform/time/DateProvider.h"
#include "realtime/RealtimeEffects.h"
#include "realtime/StoreLink.h"
#include "realtime/push/PushPayload.h"

namespace halvoran::realtime {

// Push notifications that the host hands over: whether one received in the foreground is shown,
// and, for one the user opened (or that launched the application), a pending notification in the
// state that is acted on once the application is active and the host's token valid: the stream
// opened (and a video visit started), or the labs or notification screen asked for.
class RemoteNotificationHandler : public std::enable_shared_from_this<RemoteNotificationHandler> {
 public:
  // A pending video visit older than this is never started.
  static constexpr std::chrono::seconds kVideoMaxAge{120};

  struct Parts {
    StoreLink store;
    platform::QueuePtr mainQueue;
    std::shared_ptr<const platform::DateProvider> clock;
    // Reloads the open stream and announces its video visit; `done` runs whatever the outcome.
    std::function<void(RealtimeEffects::Done done)> loadStream;
    std::function<bool()> tokenIsValid;   // the host's token state is `valid`
    std::function<bool()> rootIsVisible;  // the library's root screen is on screen
  };

  using States = platform::AnyPublisher<std::shared_ptr<const core::App::State>>;

  // A handler that follows `states` (the main store's published states: the current one first,
  // then every new one) on the main queue from now on.
  static std::shared_ptr<RemoteNotificationHandler> make(Parts parts, const States& states);

  explicit RemoteNotificationHandler(Parts parts);

  // Stops following the states (for an orderly end).
  void stop();

  // Received in the foreground: false only when it belongs to the open conversation and the
  // library's screen is visible. A payload that is not the library's is shown.
  bool shouldPresentNotification(const platform::UNNotification& notification);
  bool shouldPresentNotification(std::string_view userInfo);
  bool shouldPresentNotification(const std::string& streamId, const std::string& eventType);

  // Opened by the user: true when the notification was routed, that is recorded as pending.
  bool didReceiveNotification(const platform::UNNotificationResponse& response);
  bool didReceiveNotification(std::string_view userInfo);
  bool didReceiveNotification(const std::string& streamId, const std::string& eventType);

  // The payload reader (readPushPayload).
  static std::optional<PushPayload> parse(std::string_view userInfo);

  // The reactions to one delivered state, each once per new version of the fields it watches.
  void handle(const core::App::State& state);
  void handleLaunchOptions(const core::App::State& state);
  void handlePendingNotifications(const core::App::State& state);

 private:
  enum Kind : std::size_t { message, video, labs, inApp, kindCount };

  bool take(Kind kind, const core::App::State::PendingNotification& entry);
  void passMessage(const core::App::State& state);
  void passVideo(const core::App::State& state);

  const Parts parts_;
  std::mutex mutex_;
  platform::CancellableSet cancellables_;
  // Main queue only: the version of each kind's entry that the pass last acted on, so that an
  // entry is acted on once even when passes run again before its clearing action is reduced.
  std::array<std::optional<platform::Uuid>, kindCount> taken_;
};

}  // namespace halvoran::realtime
