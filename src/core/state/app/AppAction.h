/*
 * Defines App::Action as a closed set of case structs held in one variant. Actions are built only
 * through the static factories, because the constructor is private. Readers get at them through
 * value(), as<C>() or is<C>(), the way the reducers do with get_if. Records travel as shared
 * pointers to const, so model types need only forward declarations here. Equality and description
 * live in AppAction.cpp.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "core/state/app/AppActiveState.h"
#include "core/state/app/AppDeviceTokenRegistration.h"
#include "core/state/app/LaunchOptions.h"
#include "core/state/app/NotificationCounts.h"
#include "net/CError.h"

namespace halvoran::model {
// Declared only: payloads hold these through shared pointers, so this header needs no model
// definitions.
struct Patient;
struct Dependent;
struct Customer;
}  // namespace halvoran::model

namespace halvoran {
// Declared only, for the same reason as the model records.
class HalvoranConfig;
}  // namespace halvoran

namespace halvoran::core {

namespace App {

// The application-level actions. One struct per case; the factories are named as the cases, so a
// dispatch reads `App::Action::appChangedActive(App::AppActiveState::active)`.
class Action {
 public:
  // The signed-in user is always a patient.
  using UserPtr = std::shared_ptr<const model::Patient>;
  using DependentPtr = std::shared_ptr<const model::Dependent>;
  using CustomerPtr = std::shared_ptr<const model::Customer>;
  using ConfigPtr = std::shared_ptr<const HalvoranConfig>;

  // RootReducer sets the profile error for a null user; otherwise it stores the user and marks
  // access as authenticated.
  struct AccessGranted {
    UserPtr user;
  };  // null: the profile answer held no user
  // RootReducer turns this into a failed log-in status and an invalid-token SDK error.
  struct AccessDenied {
    net::CError error;
  };
  struct DeviceTokenStateChanged {
    DeviceTokenRegistration registration;
  };
  struct Error {
    net::CError error;
  };
  struct ReachabilityChanged {
    // Absent means unknown, and it is stored as such.
    std::optional<bool> reachable;
  };
  struct AppChangedActive {
    AppActiveState state;
  };
  struct MessageNotificationPending {
    // An absent id clears the pending message notification instead of recording one.
    std::optional<std::string> streamId;
  };
  struct VideoNotificationPending {
    std::optional<std::string> streamId;
  };
  struct LabsNotificationPending {
    std::optional<std::string> streamId;
  };
  struct InAppNotificationPending {
    std::optional<std::string> streamId;
  };
  struct ConfigureLaunchOptions {
    std::optional<LaunchOptions> options;
  };
  // RootReducer ignores a null configuration.
  struct ConfigUpdated {
    ConfigPtr config;
  };
  struct UpdateCurrentUser {
    UserPtr user;
  };
  struct UpdateCurrentDependent {
    DependentPtr dependent;
  };  // null: the patient himself
  struct UpdateDependent {
    DependentPtr dependent;
  };
  struct UpdateCustomer {
    CustomerPtr customer;
  };
  struct UpdateNotificationCount {
    // Built only by the factory below, which always allocates the counts, so an action's counts
    // are never null.
    SharedNotificationCounts counts;
  };
  struct NavigateToLabsNext {
    bool navigate;
  };
  struct NavigateToNotificationCenterNext {
    bool navigate;
  };
  // Sets access to logged out; State::endsAtDispatch also checks for this case.
  struct LogOut {};
  // RootReducer answers this with a freshly built state.
  struct LoggedOut {};
  // RootReducer has no branch for this case, so it leaves the app state as it is.
  struct UpdateStreamViewModels {};
  struct UserChangedSystemFont {};
  struct WebSocketDisconnected {};
  struct WebSocketAuthenticated {};
  struct WebSocketUpdateLastReceivedTimestamp {};

  using Case =
      std::variant<AccessGranted, AccessDenied, DeviceTokenStateChanged, Error, ReachabilityChanged,
                   AppChangedActive, MessageNotificationPending, VideoNotificationPending,
                   LabsNotificationPending, InAppNotificationPending, ConfigureLaunchOptions,
                   ConfigUpdated, UpdateCurrentUser, UpdateCurrentDependent, UpdateDependent,
                   UpdateCustomer, UpdateNotificationCount, NavigateToLabsNext,
                   NavigateToNotificationCenterNext, LogOut, LoggedOut, UpdateStreamViewModels,
                   UserChangedSystemFont, WebSocketDisconnected, WebSocketAuthenticated,
                   WebSocketUpdateLastReceivedTimestamp>;

  // Each factory wraps its arguments in the matching case struct; they are the only way to build
  // an Action.
  static Action accessGranted(UserPtr user) { return Action(AccessGranted{std::move(user)}); }
  static Action accessDenied(net::CError error) { return Action(AccessDenied{std::move(error)}); }
  static Action deviceTokenStateChanged(DeviceTokenRegistration r) {
    return Action(DeviceTokenStateChanged{std::move(r)});
  }
  static Action error(net::CError error) { return Action(Error{std::move(error)}); }
  static Action reachabilityChanged(std::optional<bool> reachable) {
    return Action(ReachabilityChanged{reachable});
  }
  static Action appChangedActive(AppActiveState state) { return Action(AppChangedActive{state}); }
  static Action messageNotificationPending(std::optional<std::string> streamId) {
    return Action(MessageNotificationPending{std::move(streamId)});
  }
  static Action videoNotificationPending(std::optional<std::string> streamId) {
    return Action(VideoNotificationPending{std::move(streamId)});
  }
  static Action labsNotificationPending(std::optional<std::string> streamId) {
    return Action(LabsNotificationPending{std::move(streamId)});
  }
  static Action inAppNotificationPending(std::optional<std::string> streamId) {
    return Action(InAppNotificationPending{std::move(streamId)});
  }
  static Action configureLaunchOptions(std::optional<LaunchOptions> options) {
    return Action(ConfigureLaunchOptions{std::move(options)});
  }
  static Action configUpdated(ConfigPtr config) { return Action(ConfigUpdated{std::move(config)}); }
  static Action updateCurrentUser(UserPtr user) {
    return Action(UpdateCurrentUser{std::move(user)});
  }
  static Action updateCurrentDependent(DependentPtr d) {
    return Action(UpdateCurrentDependent{std::move(d)});
  }
  static Action updateDependent(DependentPtr d) { return Action(UpdateDependent{std::move(d)}); }
  static Action updateCustomer(CustomerPtr c) { return Action(UpdateCustomer{std::move(c)}); }
  static Action updateNotificationCount(UnreadCounts counts) {
    // Copies the counts into a new shared const record, so the counts cannot change after
    // dispatch.
    return Action(UpdateNotificationCount{std::make_shared<const UnreadCounts>(std::move(counts))});
  }
  static Action navigateToLabsNext(bool navigate) { return Action(NavigateToLabsNext{navigate}); }
  static Action navigateToNotificationCenterNext(bool navigate) {
    return Action(NavigateToNotificationCenterNext{navigate});
  }
  static Action logOut() { return Action(LogOut{}); }
  static Action loggedOut() { return Action(LoggedOut{}); }
  static Action updateStreamViewModels() { return Action(UpdateStreamViewModels{}); }
  static Action userChangedSystemFont() { return Action(UserChangedSystemFont{}); }
  static Action webSocketDisconnected() { return Action(WebSocketDisconnected{}); }
  static Action webSocketAuthenticated() { return Action(WebSocketAuthenticated{}); }
  static Action webSocketUpdateLastReceivedTimestamp() {
    return Action(WebSocketUpdateLastReceivedTimestamp{});
  }

  // The variant itself, for std::visit or a chain of get_if checks.
  const Case& value() const noexcept { return value_; }
  template <class C>
  const C* as() const noexcept {
    // Null when the action holds another case.
    return std::get_if<C>(&value_);
  }
  template <class C>
  bool is() const noexcept {
    return std::holds_alternative<C>(value_);
  }

  // Equal when the cases match and the payloads agree on what identifies them (a user's id and
  // kind, an error's title and message, a registration's case). Always reflexive.
  friend bool operator==(const Action& a, const Action& b);

  // "App.Action.<case>" with the payload's identifying parts; never a token or a patient's name.
  std::string description() const;

 private:
  // Private, so every Action comes from a factory or is a copy of one.
  explicit Action(Case value) : value_(std::move(value)) {}
  Case value_;
};

}  // namespace App
}  // namespace halvoran::core
