/*
 * Reduces application actions into a new App::State. handle ignores actions of other families;
 * apply picks the case with a chain of get_if checks, and each branch replaces the fields it
 * touches with a fresh Version. The helpers in the unnamed namespace build derived values. The
 * injected clock stamps pending notifications, the web socket receive time and the state rebuilt
 * on logout. The state comes in by value and a changed copy goes out, so the caller's earlier
 * state is left as it was.
 */
#include "core/state/RootReducer.h"

#include <vector>

#include "core/state/ThemeColourCacheHook.h"
#include "model/Patient.h"
#include "platform/foundation/LocalizedText.h"

namespace halvoran {
namespace {

using A = App::Action;

constexpr platform::TextKey kCouldNotLoadProfile{"SharedStrings", "couldNotLoadProfileTitle",
                                                 "Could not load your profile"};
constexpr platform::TextKey kPleaseTryAgainLater{"SharedStrings", "pleaseTryAgainLaterTitle",
                                                 "Please try again later."};

// The error recorded when access is granted without a user: a localized title and message, an
// unknown HTTP status, and no fourth value.
CError profileNotLoaded() {
  return CError{kCouldNotLoadProfile.text(), HTTPStatus::unknown, kPleaseTryAgainLater.text(),
                std::nullopt};
}

// The patient's dependents with every entry of `changed`'s id replaced by it, in their order.
std::vector<std::shared_ptr<const Dependent>> replacing(
    const std::vector<std::shared_ptr<const Dependent>>& dependents,
    const std::shared_ptr<const Dependent>& changed) {
  auto list = dependents;
  // Null entries are kept as they are, and every entry with a matching id is replaced. For
  // example, ids [1, 2, 1] with a changed id 1 gives the new record at positions 0 and 2. The
  // caller guarantees that `changed` is non-null.
  for (auto& entry : list) {
    if (entry && entry->id == changed->id) entry = changed;
  }
  return list;
}

App::State onWebSocketDisconnected(App::State state) {
  // Retries count up only while the patient is authenticated and the app is active; any other
  // disconnect resets them.
  const bool counting = state.access.value() == App::Access::authenticated &&
                        state.appActiveState.value() == App::AppActiveState::active;
  // With 2 retries so far, a disconnect while authenticated and active gives 3. The same
  // disconnect in the background gives 0.
  state.webSocketRetries = Version(counting ? state.webSocketRetries.value() + 1 : 0);
  state.webSocketAuthenticated = Version(false);
  return state;
}

}  // namespace

RootReducer::RootReducer(std::shared_ptr<const platform::DateProvider> clock)
    : clock_(std::move(clock)) {}

App::State RootReducer::handle(const halvoran::Action& action, App::State state) const {
  const auto* app = action.as<A>();
  // Actions of any other family return the state untouched.
  return app ? apply(*app, std::move(state)) : state;
}

App::State RootReducer::handleAccessGranted(const A::UserPtr& user, App::State state) const {
  // A null user leaves access as it was and records the profile error instead. A real user clears
  // any earlier error.
  if (user) {
    state.currentUser = Version(user);
    state.error.reset();
    state.access = Version(App::Access::authenticated);
  } else {
    state.error = Version(profileNotLoaded());
  }
  return state;
}

std::optional<PendingRemoteNotification> RootReducer::pending(
    const std::optional<std::string>& id) const {
  // No stream id means nothing is pending. Otherwise the id is stamped with the clock's current
  // time.
  if (!id) return std::nullopt;
  return PendingRemoteNotification{*id, clock_->now()};
}

App::State RootReducer::updateDependent(const A::DependentPtr& dependent, App::State state) const {
  const auto& patient = state.currentUser.value();
  // When there is no signed-in patient or no dependent, the action does nothing.
  if (!patient || !dependent) return state;
  const auto& current = state.currentDependent.value();
  // The current dependent is swapped only if it is the same person, matched by id.
  if (current && current->id == dependent->id) state.currentDependent = Version(dependent);
  // The patient record is shared with earlier states and their readers: change a copy.
  auto changed = std::make_shared<Patient>(*patient);
  changed->dependents = replacing(patient->dependents, dependent);
  state.currentUser = Version<A::UserPtr>(std::move(changed));
  return state;
}

App::State RootReducer::loggedOut(const App::State& old) const {
  // The rebuilt state starts at the current time in the logged-out flow. It keeps only the
  // configuration, the launch options and reachability from the old state.
  App::State fresh(clock_->now());
  fresh.unauthenticatedState = Version(App::UnauthenticatedState::loggedOut());
  fresh.config = old.config;
  fresh.launchOptions = old.launchOptions;
  fresh.reachable = old.reachable;
  return fresh;
}

App::State RootReducer::apply(const A& action, App::State state) const {
  const auto& v = action.value();
  if (const auto* c = std::get_if<A::AccessGranted>(&v)) {
    state = handleAccessGranted(c->user, std::move(state));
    // When a token is waiting to be registered, the unchanged registration is wrapped in a new
    // Version after access is granted; only its Version changes.
    if (state.deviceTokenState.value().isRegister()) {
      state.deviceTokenState = Version(state.deviceTokenState.value());
    }
  } else if (const auto* c = std::get_if<A::AccessDenied>(&v)) {
    state.unauthenticatedState = Version(
        App::UnauthenticatedState::logIn(App::UnauthenticatedState::Status::failed(c->error)));
    state.sdkError = Version<std::optional<HalvoranResult>>(HalvoranResult::invalidToken);
  } else if (const auto* c = std::get_if<A::DeviceTokenStateChanged>(&v)) {
    state.deviceTokenState = Version(c->registration);
  } else if (const auto* c = std::get_if<A::Error>(&v)) {
    state.error = Version(c->error);
  } else if (const auto* c = std::get_if<A::ReachabilityChanged>(&v)) {
    state.reachable = Version(c->reachable);
  } else if (const auto* c = std::get_if<A::AppChangedActive>(&v)) {
    state.appActiveState = Version(c->state);
  } else if (const auto* c = std::get_if<A::MessageNotificationPending>(&v)) {
    state.pendingMessageNotification = Version(pending(c->streamId));
  } else if (const auto* c = std::get_if<A::VideoNotificationPending>(&v)) {
    state.pendingVideoNotification = Version(pending(c->streamId));
  } else if (const auto* c = std::get_if<A::LabsNotificationPending>(&v)) {
    state.pendingLabsNotification = Version(pending(c->streamId));
  } else if (const auto* c = std::get_if<A::InAppNotificationPending>(&v)) {
    state.pendingInAppNotification = Version(pending(c->streamId));
  } else if (const auto* c = std::get_if<A::ConfigureLaunchOptions>(&v)) {
    state.launchOptions = Version(c->options);
  } else if (const auto* c = std::get_if<A::ConfigUpdated>(&v)) {
    // A null configuration is ignored. A real one replaces the old one and empties the theme's
    // colour cache.
    if (c->config) {
      state.config = Version(c->config);
      ThemeColourCacheHook::emptyCache();
    }
  } else if (const auto* c = std::get_if<A::UpdateCurrentUser>(&v)) {
    state.currentUser = Version(c->user);
  } else if (const auto* c = std::get_if<A::UpdateCurrentDependent>(&v)) {
    state.currentDependent = Version(c->dependent);
  } else if (const auto* c = std::get_if<A::UpdateDependent>(&v)) {
    state = updateDependent(c->dependent, std::move(state));
  } else if (const auto* c = std::get_if<A::UpdateCustomer>(&v)) {
    state.customer = Version(c->customer);
  } else if (const auto* c = std::get_if<A::UpdateNotificationCount>(&v)) {
    // Null counts are ignored. The counts are assigned directly, without a Version.
    if (c->counts) state.notificationCounts = c->counts;
  } else if (const auto* c = std::get_if<A::NavigateToLabsNext>(&v)) {
    state.navigateToLabs = Version(c->navigate);
  } else if (const auto* c = std::get_if<A::NavigateToNotificationCenterNext>(&v)) {
    state.navigateToNotificationCenter = Version(c->navigate);
  } else if (std::holds_alternative<A::LogOut>(v)) {
    // LogOut only marks access as logged out; LoggedOut below replaces the whole state.
    state.access = Version(App::Access::loggedOut);
  } else if (std::holds_alternative<A::LoggedOut>(v)) {
    // Returns early because the result is a new state, not the changed input.
    return loggedOut(state);
  } else if (std::holds_alternative<A::UserChangedSystemFont>(v)) {
    // Re-wraps the unchanged access value in a new Version; the value itself stays the same.
    state.access = Version(state.access.value());
  } else if (std::holds_alternative<A::WebSocketDisconnected>(v)) {
    state = onWebSocketDisconnected(std::move(state));
  } else if (std::holds_alternative<A::WebSocketAuthenticated>(v)) {
    state.webSocketAuthenticated = Version(true);
    state.webSocketRetries = Version(0);
  } else if (std::holds_alternative<A::WebSocketUpdateLastReceivedTimestamp>(v)) {
    // Assigned directly with the clock's time, without a Version.
    state.webSocketLastReceivedTimestamp = clock_->now();
  }
  // Cases without a branch, such as UpdateStreamViewModels, fall through here unchanged.
  return state;
}

}  // namespace halvoran
