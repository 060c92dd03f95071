#pragma once

#include <halvoran/HalvoranConfig.h>
#include <halvoran/HalvoranResult.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/state/Fields.h"
#include "core/state/Shared.h"
#include "core/state/app/AppAccess.h"
#include "core/state/app/AppActiveState.h"
#include "core/state/app/AppDeviceTokenRegistration.h"
#include "core/state/app/AppUnauthenticatedState.h"
#include "core/state/app/LaunchOptions.h"
#include "core/state/app/NavItem.h"
#include "core/state/app/NotificationCounts.h"
#include "core/state/app/PendingRemoteNotification.h"
#include "core/versions/Version.h"
#include "net/CError.h"
#include "platform/time/DateProvider.h"

namespace halvoran::model {
struct Customer;
struct Dependent;
struct Patient;
struct VideoSession;
}  // namespace halvoran::model

namespace halvoran::core {

class Action;
struct Models;
namespace EventStream {
struct State;
}  // namespace EventStream

namespace App {

// The one application state. Copied at every reducer step, so every record and collection in it is
// shared and immutable: a copy shares all that a reducer does not replace.
struct State {
  using UserPtr = std::shared_ptr<const model::Patient>;  // the signed-in user is always a patient
  using DependentPtr = std::shared_ptr<const model::Dependent>;
  using CustomerPtr = std::shared_ptr<const model::Customer>;
  using SessionPtr = std::shared_ptr<const model::VideoSession>;
  using ConfigPtr = std::shared_ptr<const HalvoranConfig>;
  using StreamIds = std::set<std::string>;
  using PendingNotification = Version<std::optional<PendingRemoteNotification>>;

  // The initial state; `createdAt` is the moment of its making, the last-received time of the
  // real-time channel.
  explicit State(platform::Date createdAt);
  static State initial(const platform::DateProvider& clock) { return State(clock.now()); }
  // A log-out ends the session as soon as it is asked for (see Store::endingsDispatched).
  static bool endsAtDispatch(const core::Action& action);

  Version<Access> access{Access::unauthenticated};
  // The number of the session: a log-out starts the next one, and the reset after it keeps the
  // count. What a request sent in an earlier session answers is never applied (see EffectRun).
  std::uint64_t session = 0;
  std::shared_ptr<const StreamIds> cachedEventStreams = std::make_shared<const StreamIds>();
  Version<UserPtr> currentUser{nullptr};
  Version<DependentPtr> currentDependent{nullptr};
  std::optional<Version<net::CError>> error;
  Version<UnauthenticatedState> unauthenticatedState{
      UnauthenticatedState::logIn(UnauthenticatedState::Status::none())};
  Version<std::optional<bool>> reachable{std::nullopt};
  Version<bool> webSocketAuthenticated{false};
  Version<int> webSocketRetries{0};
  platform::Date webSocketLastReceivedTimestamp;
  std::optional<Version<SessionPtr>> activeVideoSession;
  Version<bool> backgroundVideoCheckRequired{false};
  Version<NavItem> navItem{NavItem{" "}};
  Version<std::optional<HalvoranResult>> sdkError{std::nullopt};
  Version<DeviceTokenRegistration> deviceTokenState{DeviceTokenRegistration::none()};
  SharedNotificationCounts notificationCounts = std::make_shared<const UnreadCounts>();
  PendingNotification pendingMessageNotification{std::nullopt};
  PendingNotification pendingVideoNotification{std::nullopt};
  PendingNotification pendingLabsNotification{std::nullopt};
  PendingNotification pendingInAppNotification{std::nullopt};
  Version<bool> navigateToLabs{false};
  Version<bool> navigateToNotificationCenter{false};
  Version<std::optional<LaunchOptions>> launchOptions{std::nullopt};
  Version<ConfigPtr> config{std::make_shared<const HalvoranConfig>()};
  Version<CustomerPtr> customer{nullptr};
  Version<AppActiveState> appActiveState{AppActiveState::active};
  // The open conversation and the models, each a record of its own: a reader includes the header
  // of the one it reads.
  Shared<EventStream::State> activeStream;
  Shared<Models> models;

  // Every field, in declaration order.
  static constexpr auto fields() {
    return std::tuple{
        field("access", &State::access),
        field("session", &State::session),
        field("cachedEventStreams", &State::cachedEventStreams),
        field("currentUser", &State::currentUser),
        field("currentDependent", &State::currentDependent),
        field("error", &State::error),
        field("unauthenticatedState", &State::unauthenticatedState),
        field("reachable", &State::reachable),
        field("webSocketAuthenticated", &State::webSocketAuthenticated),
        field("webSocketRetries", &State::webSocketRetries),
        field("webSocketLastReceivedTimestamp", &State::webSocketLastReceivedTimestamp),
        field("activeVideoSession", &State::activeVideoSession),
        field("backgroundVideoCheckRequired", &State::backgroundVideoCheckRequired),
        field("navItem", &State::navItem),
        field("sdkError", &State::sdkError),
        field("deviceTokenState", &State::deviceTokenState),
        field("notificationCounts", &State::notificationCounts),
        field("pendingMessageNotification", &State::pendingMessageNotification),
        field("pendingVideoNotification", &State::pendingVideoNotification),
        field("pendingLabsNotification", &State::pendingLabsNotification),
        field("pendingInAppNotification", &State::pendingInAppNotification),
        field("navigateToLabs", &State::navigateToLabs),
        field("navigateToNotificationCenter", &State::navigateToNotificationCenter),
        field("launchOptions", &State::launchOptions),
        field("config", &State::config),
        field("customer", &State::customer),
        field("appActiveState", &State::appActiveState),
        field("activeStream", &State::activeStream),
        field("models", &State::models)};
  }

  // Ten lines: a heading, whether a session token is held (never the token), the open
  // conversation, the user's id (never a name), the models, the real-time channel's three fields,
  // the video session and the configuration's version.
  // `heldTokenExpiry` is what the session token probe reports (none: no token is held).
  std::string debugDescription(std::optional<platform::Date> heldTokenExpiry = std::nullopt) const;
};

}  // namespace App
}  // namespace halvoran::core
