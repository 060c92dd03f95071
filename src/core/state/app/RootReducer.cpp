#include "core/state/app/RootReducer.h"

#include <vector>

#include "core/store/Cases.h"
#include "model/Patient.h"
#include "platform/texts/SharedTexts.h"

namespace halvoran::core {
namespace {

using A = App::Action;

net::CError profileNotLoaded() {
  return net::CError{
      texts::localized(texts::SharedStrings::couldNotLoadProfileTitle,
                       "Could not load your profile"),
      net::HTTPStatus::unknown,
      texts::localized(texts::SharedStrings::pleaseTryAgainLaterTitle, "Please try again later."),
      std::nullopt};
}

// The patient's dependents with every entry of `changed`'s id replaced by it, in their order.
std::vector<std::shared_ptr<const model::Dependent>> replacing(
    const std::vector<std::shared_ptr<const model::Dependent>>& dependents,
    const std::shared_ptr<const model::Dependent>& changed) {
  auto list = dependents;
  for (auto& entry : list) {
    if (entry && entry->id == changed->id) entry = changed;
  }
  return list;
}

App::State onWebSocketDisconnected(App::State state) {
  const bool counting = state.access.value() == App::Access::authenticated &&
                        state.appActiveState.value() == App::AppActiveState::active;
  state.webSocketRetries = Version(counting ? state.webSocketRetries.value() + 1 : 0);
  state.webSocketAuthenticated = Version(false);
  return state;
}

App::State updateDependent(const A::DependentPtr& dependent, App::State state) {
  const auto& patient = state.currentUser.value();
  if (!patient || !dependent) return state;
  const auto& current = state.currentDependent.value();
  if (current && current->id == dependent->id) state.currentDependent = Version(dependent);
  // The patient record is shared with earlier states and their readers: change a copy.
  auto changed = std::make_shared<model::Patient>(*patient);
  changed->dependents = replacing(patient->dependents, dependent);
  state.currentUser = Version<A::UserPtr>(std::move(changed));
  return state;
}

App::State loggedOut(const App::State& old, platform::Date now) {
  App::State fresh(now);
  fresh.unauthenticatedState = Version(App::UnauthenticatedState::loggedOut());
  fresh.config = old.config;
  fresh.launchOptions = old.launchOptions;
  fresh.reachable = old.reachable;
  // The application is where it was: a log-out finished in the background stays inactive.
  fresh.appActiveState = old.appActiveState;
  fresh.session = old.session;
  return fresh;
}

// Each handler below changes `state` for its case; together they take every application case.

// Signing in and out, the user and the records that come with the user.
auto accountCases(const RootReducer& reducer, const platform::DateProvider& clock,
                  App::State& state) {
  return Overloaded{
      [&](const A::AccessGranted& c) {
        state = reducer.handleAccessGranted(c.user, std::move(state));
        if (state.deviceTokenState.value().isRegister()) {
          state.deviceTokenState = Version(state.deviceTokenState.value());
        }
      },
      [&](const A::AccessDenied& c) {
        state.unauthenticatedState = Version(
            App::UnauthenticatedState::logIn(App::UnauthenticatedState::Status::failed(c.error)));
        state.sdkError = Version<std::optional<HalvoranResult>>(HalvoranResult::invalidToken);
      },
      [&](const A::UpdateCurrentUser& c) { state.currentUser = Version(c.user); },
      [&](const A::UpdateCurrentDependent& c) { state.currentDependent = Version(c.dependent); },
      [&](const A::UpdateDependent& c) { state = updateDependent(c.dependent, std::move(state)); },
      [&](const A::UpdateCustomer& c) { state.customer = Version(c.customer); },
      [&](const A::LogOut&) { state.access = Version(App::Access::loggedOut); },
      [&](const A::LoggedOut&) { state = loggedOut(state, clock.now()); },
      [&](const A::UserChangedSystemFont&) { state.access = Version(state.access.value()); },
  };
}

// The host application, its configuration and what it asks the screens to show next.
auto environmentCases(App::State& state) {
  return Overloaded{
      [&](const A::DeviceTokenStateChanged& c) {
        state.deviceTokenState = Version(c.registration);
      },
      [&](const A::Error& c) { state.error = Version(c.error); },
      [&](const A::ReachabilityChanged& c) { state.reachable = Version(c.reachable); },
      [&](const A::AppChangedActive& c) { state.appActiveState = Version(c.state); },
      [&](const A::ConfigureLaunchOptions& c) { state.launchOptions = Version(c.options); },
      [&](const A::ConfigUpdated& c) {
        if (c.config) state.config = Version(c.config);
      },
      [&](const A::UpdateNotificationCount& c) {
        if (c.counts) state.notificationCounts = c.counts;
      },
      [&](const A::NavigateToLabsNext& c) { state.navigateToLabs = Version(c.navigate); },
      [&](const A::NavigateToNotificationCenterNext& c) {
        state.navigateToNotificationCenter = Version(c.navigate);
      },
  };
}

// Tapped pushes that wait until their screen can open.
auto notificationCases(const platform::DateProvider& clock, App::State& state) {
  const auto pending = [&clock](const std::optional<std::string>& id) {
    return Version(id ? std::optional(PendingRemoteNotification{*id, clock.now()}) : std::nullopt);
  };
  return Overloaded{
      [&state, pending](const A::MessageNotificationPending& c) {
        state.pendingMessageNotification = pending(c.streamId);
      },
      [&state, pending](const A::VideoNotificationPending& c) {
        state.pendingVideoNotification = pending(c.streamId);
      },
      [&state, pending](const A::LabsNotificationPending& c) {
        state.pendingLabsNotification = pending(c.streamId);
      },
      [&state, pending](const A::InAppNotificationPending& c) {
        state.pendingInAppNotification = pending(c.streamId);
      },
  };
}

// The real-time channel.
auto webSocketCases(const platform::DateProvider& clock, App::State& state) {
  return Overloaded{
      [&](const A::WebSocketDisconnected&) { state = onWebSocketDisconnected(std::move(state)); },
      [&](const A::WebSocketAuthenticated&) {
        state.webSocketAuthenticated = Version(true);
        state.webSocketRetries = Version(0);
      },
      [&](const A::WebSocketUpdateLastReceivedTimestamp&) {
        state.webSocketLastReceivedTimestamp = clock.now();
      },
  };
}

}  // namespace

RootReducer::RootReducer(std::shared_ptr<const platform::DateProvider> clock)
    : clock_(std::move(clock)) {}

App::State RootReducer::handle(const halvoran::core::Action& action, App::State state) const {
  const auto* app = action.as<A>();
  return app ? apply(*app, std::move(state)) : state;
}

App::State RootReducer::handleAccessGranted(const A::UserPtr& user, App::State state) const {
  if (user) {
    state.currentUser = Version(user);
    state.error.reset();
    state.access = Version(App::Access::authenticated);
  } else {
    state.error = Version(profileNotLoaded());
  }
  return state;
}

App::State RootReducer::apply(const A& action, App::State state) const {
  const bool signedIn = state.access.value() == App::Access::authenticated;
  std::visit(Overloaded{accountCases(*this, *clock_, state), environmentCases(state),
                        notificationCases(*clock_, state), webSocketCases(*clock_, state),
                        // The card models are rebuilt by the reducers after this one.
                        ignoring<A::UpdateStreamViewModels>()},
             action.value());
  // A session ends when access leaves `authenticated`; a log-out always ends one, so that a
  // sign-in on its way when it came belongs to the ended session too.
  const bool leftSignedIn = signedIn && state.access.value() != App::Access::authenticated;
  if (leftSignedIn || std::holds_alternative<A::LogOut>(action.value())) ++state.session;
  return state;
}

}  // namespace halvoran::core
