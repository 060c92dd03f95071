/*
 * Gives App actions their equality and their debug text. operator== compares two actions through
 * per-case `same` overloads, which look only at what identifies a payload. description runs the
 * Describe visitor, which writes ids, counts and flags but never tokens or names.
 */
#include "core/state/app/AppAction.h"

#include <halvoran/HalvoranConfig.h>

#include "core/store/CaseEquality.h"
#include "model/Customer.h"
#include "model/Patient.h"

namespace halvoran::core::App {
namespace {

using A = Action;

// Users agree on id and kind. Two absent users are the same (absent) payload.
bool sameUser(const A::UserPtr& a, const A::UserPtr& b) {
  // Two nulls are the same, and one null against a user is not.
  if (!a || !b) return !a && !b;
  return a->id == b->id && a->type == b->type;
}
template <class T>
bool sameId(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b) {
  if (!a || !b) return !a && !b;
  return a->id == b->id;
}
bool sameError(const net::CError& a, const net::CError& b) {
  // The HTTP status and the error's fourth field take no part in the comparison.
  return a.title == b.title && a.message == b.message;
}

bool same(const A::AccessGranted& a, const A::AccessGranted& b) {
  return sameUser(a.user, b.user);
}
bool same(const A::AccessDenied& a, const A::AccessDenied& b) {
  return sameError(a.error, b.error);
}
bool same(const A::DeviceTokenStateChanged& a, const A::DeviceTokenStateChanged& b) {
  // This uses DeviceTokenRegistration's equality, which compares the case only. Two register
  // values with different token bytes are therefore the same.
  return a.registration == b.registration;
}
bool same(const A::Error& a, const A::Error& b) {
  return sameError(a.error, b.error);
}
bool same(const A::ReachabilityChanged& a, const A::ReachabilityChanged& b) {
  return a.reachable == b.reachable;
}
bool same(const A::AppChangedActive& a, const A::AppChangedActive& b) {
  return a.state == b.state;
}
bool same(const A::MessageNotificationPending& a, const A::MessageNotificationPending& b) {
  return a.streamId == b.streamId;
}
bool same(const A::VideoNotificationPending& a, const A::VideoNotificationPending& b) {
  return a.streamId == b.streamId;
}
bool same(const A::LabsNotificationPending& a, const A::LabsNotificationPending& b) {
  return a.streamId == b.streamId;
}
bool same(const A::ConfigureLaunchOptions& a, const A::ConfigureLaunchOptions& b) {
  // Launch options are compared by presence only, so any two present options are the same.
  return a.options.has_value() == b.options.has_value();
}
bool same(const A::ConfigUpdated& a, const A::ConfigUpdated& b) {
  if (!a.config || !b.config) return !a.config && !b.config;
  // Two present configurations are compared by their own equality.
  return *a.config == *b.config;
}
bool same(const A::UpdateCurrentUser& a, const A::UpdateCurrentUser& b) {
  return sameUser(a.user, b.user);
}
bool same(const A::UpdateCurrentDependent& a, const A::UpdateCurrentDependent& b) {
  return sameId(a.dependent, b.dependent);
}
bool same(const A::UpdateDependent& a, const A::UpdateDependent& b) {
  return sameId(a.dependent, b.dependent);
}
bool same(const A::UpdateCustomer& a, const A::UpdateCustomer& b) {
  return sameId(a.customer, b.customer);
}
bool same(const A::UpdateNotificationCount& a, const A::UpdateNotificationCount& b) {
  // A null count list equals only another null one. Two present lists are compared by value.
  if (!a.counts || !b.counts) return a.counts == b.counts;
  return *a.counts == *b.counts;
}
bool same(const A::NavigateToLabsNext& a, const A::NavigateToLabsNext& b) {
  return a.navigate == b.navigate;
}
bool same(const A::NavigateToNotificationCenterNext& a,
          const A::NavigateToNotificationCenterNext& b) {
  return a.navigate == b.navigate;
}
// The in-app pending case and every case without payload: the case alone.
template <class C>
bool same(const C&, const C&) {
  return true;
}

std::string optionalId(const std::optional<std::string>& id) {
  // A present id is written in double quotes, for example "\"abc\"".
  return id ? "\"" + *id + "\"" : std::string("nil");
}
template <class T>
std::string idText(const std::shared_ptr<const T>& record) {
  // Relies on the record's id being a number that std::to_string accepts.
  return record ? "id " + std::to_string(record->id) : std::string("nil");
}
std::string flag(bool value) {
  return value ? "true" : "false";
}

// Has one overload per case of Action::Case, so std::visit fails to compile if a new case has no
// text.
struct Describe {
  std::string operator()(const A::AccessGranted& c) const {
    return "accessGranted(" + idText(c.user) + ")";
  }
  std::string operator()(const A::AccessDenied& c) const {
    return "accessDenied(" + c.error.debugDescription() + ")";
  }
  std::string operator()(const A::DeviceTokenStateChanged& c) const {
    return "deviceTokenStateChanged(" + c.registration.description() + ")";
  }
  std::string operator()(const A::Error& c) const {
    return "error(" + c.error.debugDescription() + ")";
  }
  std::string operator()(const A::ReachabilityChanged& c) const {
    // An absent reachability prints nil, and a present one prints true or false.
    return "reachabilityChanged(reachable: " + (c.reachable ? flag(*c.reachable) : "nil") + ")";
  }
  std::string operator()(const A::AppChangedActive& c) const {
    return "appChangedActive(" + std::string(name(c.state)) + ")";
  }
  std::string operator()(const A::MessageNotificationPending& c) const {
    return "messageNotificationPending(streamId: " + optionalId(c.streamId) + ")";
  }
  std::string operator()(const A::VideoNotificationPending& c) const {
    return "videoNotificationPending(streamId: " + optionalId(c.streamId) + ")";
  }
  std::string operator()(const A::LabsNotificationPending& c) const {
    return "labsNotificationPending(streamId: " + optionalId(c.streamId) + ")";
  }
  std::string operator()(const A::InAppNotificationPending& c) const {
    return "inAppNotificationPending(streamId: " + optionalId(c.streamId) + ")";
  }
  std::string operator()(const A::ConfigureLaunchOptions& c) const {
    // The options' contents are never written, only whether they are present.
    return std::string("configureLaunchOptions(") + (c.options ? "options" : "nil") + ")";
  }
  std::string operator()(const A::ConfigUpdated& c) const {
    return "configUpdated(" + (c.config ? c.config->description() : std::string("nil")) + ")";
  }
  std::string operator()(const A::UpdateCurrentUser& c) const {
    return "updateCurrentUser(" + idText(c.user) + ")";
  }
  std::string operator()(const A::UpdateCurrentDependent& c) const {
    return "updateCurrentDependent(" + idText(c.dependent) + ")";
  }
  std::string operator()(const A::UpdateDependent& c) const {
    return "updateDependent(" + idText(c.dependent) + ")";
  }
  std::string operator()(const A::UpdateCustomer& c) const {
    return "updateCustomer(" + idText(c.customer) + ")";
  }
  std::string operator()(const A::UpdateNotificationCount& c) const {
    // Only the number of entries is written, with 0 for null counts.
    return "updateNotificationCount(" + std::to_string(c.counts ? c.counts->size() : 0) +
           " entries)";
  }
  std::string operator()(const A::NavigateToLabsNext& c) const {
    return "navigateToLabsNext(" + flag(c.navigate) + ")";
  }
  std::string operator()(const A::NavigateToNotificationCenterNext& c) const {
    return "navigateToNotificationCenterNext(" + flag(c.navigate) + ")";
  }
  std::string operator()(const A::LogOut&) const { return "logOut"; }
  std::string operator()(const A::LoggedOut&) const { return "loggedOut"; }
  std::string operator()(const A::UpdateStreamViewModels&) const {
    return "updateStreamViewModels";
  }
  std::string operator()(const A::UserChangedSystemFont&) const { return "userChangedSystemFont"; }
  std::string operator()(const A::WebSocketDisconnected&) const { return "webSocketDisconnected"; }
  std::string operator()(const A::WebSocketAuthenticated&) const {
    return "webSocketAuthenticated";
  }
  std::string operator()(const A::WebSocketUpdateLastReceivedTimestamp&) const {
    return "webSocketUpdateLastReceivedTimestamp";
  }
};

}  // namespace

bool operator==(const Action& a, const Action& b) {
  // The lambda picks the `same` overload for the pair of payloads it receives.
  return sameCase(a.value_, b.value_, [](const auto& x, const auto& y) { return same(x, y); });
}

std::string Action::description() const {
  // Produces, for example, "App.Action.navigateToLabsNext(true)" or "App.Action.logOut".
  return "App.Action." + std::visit(Describe{}, value_);
}

}  // namespace halvoran::core::App
