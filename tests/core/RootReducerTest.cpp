/*
 * Tests a root reducer with table-driven cases. Each case builds a starting App::State, sends one
 * action through RootReducer::handle, and compares the exact set of changed field names from
 * changedFields with the case's expected set, then runs an optional check on the before and after
 * states. Separate functions build the case groups, and one test joins them. Further tests follow
 * successive websocket disconnects and a timestamp taken from a clock the test advances, how
 * session numbers move across logOut and loggedOut, and which fields the loggedOut reset keeps or
 * renews.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "core/state/app/RootReducer.h"
#include "core/state/conversation/EventStreamAction.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {
namespace root_reducer_test {

using core::App::Action;
using test_support::changedFields;
using test_support::makeDependent;
using test_support::makePatient;
using test_support::signedIn;
using Fields = std::set<std::string>;

// A shared failure used by the error, accessDenied and loggedOut cases; the accessDenied check
// expects its title "Denied" in the log-in status.
const CError kFailure{"Denied", HTTPStatus::unauthorized, "Token refused", std::nullopt};

// One table row. given builds the starting state on demand, so every case starts fresh. changes
// must match exactly, so any extra or missing change fails the case. check may be null, and is
// then skipped.
struct RootCase {
  std::string name;
  std::function<App::State()> given;
  core::Action action;
  Fields changes;
  std::function<void(const App::State& before, const App::State& after)> check;
};

// Patient 1 with dependents 10 and 11, signed in. The dependent cases rely on index 0 holding id
// 10 and index 1 holding id 11.
App::State patientSignedIn() {
  return signedIn(makePatient(1, {makeDependent(10), makeDependent(11)}));
}
// A state stamped with a fresh fixed clock's time; the cases expect its access to be
// unauthenticated.
App::State signedOut() {
  return App::State(test_support::FixedClock().now());
}
// Gives a registered token, so the accessGranted cases can show that the token state gets a new
// version while keeping the same bytes.
App::State withDeviceToken(App::State state) {
  state.deviceTokenState = Version(App::DeviceTokenRegistration::register_({0xAB, 0xCD}));
  return state;
}
// Sets both as new versions; the disconnect cases start from 3 retries and choose whether the app
// counts as active.
App::State withRetries(App::State state, int retries, App::AppActiveState active) {
  state.webSocketRetries = Version(retries);
  state.appActiveState = Version(active);
  return state;
}

// The reducer shares the clock the tests advance, so timestamps the reducer writes can be compared
// with clock->now().
class RootReducerTest : public ::testing::Test {
 protected:
  std::shared_ptr<test_support::FixedClock> clock = std::make_shared<test_support::FixedClock>();
  RootReducer reducer{clock};
};

// With a user, accessGranted sets the user and authenticated access and clears the error. With
// nullptr, it keeps access unauthenticated and sets a generic profile error instead. Both renew a
// registered device token.
std::vector<RootCase> accessAndUserCases() {
  const auto user = makePatient(7);
  return {
      {"accessGranted with a user signs in and clears the error",
       [] {
         auto s = signedOut();
         s.error = Version(kFailure);
         return s;
       },
       Action::accessGranted(user),
       {"currentUser", "error", "access"},
       [user](const auto&, const auto& after) {
         EXPECT_EQ(after.currentUser.value(), user);
         EXPECT_FALSE(after.error.has_value());
         EXPECT_EQ(after.access.value(), App::Access::authenticated);
       }},
      {"accessGranted without a user sets the profile error and keeps access",
       signedOut,
       Action::accessGranted(nullptr),
       {"error"},
       [](const auto&, const auto& after) {
         ASSERT_TRUE(after.error.has_value());
         EXPECT_EQ(after.error->value().title, "Could not load your profile");
         EXPECT_EQ(after.error->value().message, "Please try again later.");
         EXPECT_EQ(after.error->value().httpStatus, HTTPStatus::unknown);
         EXPECT_EQ(after.access.value(), App::Access::unauthenticated);
       }},
      {"accessGranted renews a registered device token with the same bytes",
       [] { return withDeviceToken(signedOut()); },
       Action::accessGranted(user),
       {"currentUser", "access", "deviceTokenState"},
       [](const auto& before, const auto& after) {
         // deviceTokenState is in the changed set, yet the bytes are equal, so the token gets a
         // new version with the same contents.
         EXPECT_EQ(after.deviceTokenState.value().token(), before.deviceTokenState.value().token());
       }},
      {"accessGranted without a user renews a registered device token too",
       [] { return withDeviceToken(signedOut()); },
       Action::accessGranted(nullptr),
       {"error", "deviceTokenState"},
       nullptr},
      {"accessDenied records the failure and the invalid token, keeping access",
       signedOut,
       Action::accessDenied(kFailure),
       {"unauthenticatedState", "sdkError"},
       [](const auto&, const auto& after) {
         // The log-in status can be empty, so the ASSERT below stops the case before the failure
         // is dereferenced.
         const auto& status = after.unauthenticatedState.value().logInStatus();
         ASSERT_TRUE(status && status->failure());
         EXPECT_EQ(status->failure()->title, "Denied");
         EXPECT_EQ(after.sdkError.value(), HalvoranResult::invalidToken);
         EXPECT_EQ(after.access.value(), App::Access::unauthenticated);
       }},
      {"updateCurrentUser",
       patientSignedIn,
       Action::updateCurrentUser(user),
       {"currentUser"},
       [user](const auto&, const auto& after) { EXPECT_EQ(after.currentUser.value(), user); }},
      {"updateCurrentDependent with none",
       patientSignedIn,
       Action::updateCurrentDependent(nullptr),
       {"currentDependent"},
       nullptr},
      {"updateCustomer with none",
       patientSignedIn,
       Action::updateCustomer(nullptr),
       {"customer"},
       nullptr},
  };
}

// renamed is dependent 10 under a new name, so it should replace the first list entry and the
// chosen dependent.
std::vector<RootCase> dependentCases() {
  const auto renamed = makeDependent(10, "Renamed");
  return {
      {"updateDependent replaces the entry and the chosen member in a copy of the patient",
       [] {
         auto s = patientSignedIn();
         s.currentDependent = Version(s.currentUser.value()->dependents[0]);
         return s;
       },
       Action::updateDependent(renamed),
       {"currentUser", "currentDependent"},
       [renamed](const auto& before, const auto& after) {
         const auto& list = after.currentUser.value()->dependents;
         ASSERT_EQ(list.size(), 2U);
         EXPECT_EQ(list[0], renamed);
         EXPECT_EQ(list[1]->id, 11);
         EXPECT_EQ(after.currentDependent.value(), renamed);
         // A different user pointer shows that the reducer builds a new patient instead of editing
         // the shared one; the next line confirms the earlier state still holds the old name.
         EXPECT_NE(after.currentUser.value(), before.currentUser.value());
         EXPECT_EQ(before.currentUser.value()->dependents[0]->name, "Dep")
             << "earlier state intact";
       }},
      {"updateDependent of an unknown member keeps the list but renews the user",
       patientSignedIn,
       Action::updateDependent(makeDependent(99)),
       {"currentUser"},
       [](const auto& before, const auto& after) {
         // Dependent 99 matches no entry, yet currentUser is still listed as changed, so the user
         // gets a new version with equal dependents.
         EXPECT_EQ(after.currentUser.value()->dependents, before.currentUser.value()->dependents);
       }},
      {"updateDependent before sign-in changes nothing",
       signedOut,
       Action::updateDependent(renamed),
       {},
       nullptr},
  };
}

// Each pending-notification action changes only its own field; navigation flags and the count map
// are replaced as whole values.
std::vector<RootCase> notificationAndNavigationCases() {
  return {
      {"messageNotificationPending with a stream",
       signedOut,
       Action::messageNotificationPending("s1"),
       {"pendingMessageNotification"},
       [](const auto&, const auto& after) {
         // Neither clock was advanced, so the reducer's time equals a fresh fixed clock's time.
         const PendingRemoteNotification expected{"s1", test_support::FixedClock().now()};
         EXPECT_EQ(after.pendingMessageNotification.value(), expected);
       }},
      {"messageNotificationPending without a stream clears a waiting one",
       [] {
         auto s = signedOut();
         // Sets a waiting notification first; otherwise clearing with nullopt would have nothing
         // to change.
         s.pendingMessageNotification = Version(std::optional(PendingRemoteNotification{"s1", {}}));
         return s;
       },
       Action::messageNotificationPending(std::nullopt),
       {"pendingMessageNotification"},
       [](const auto&, const auto& after) {
         EXPECT_FALSE(after.pendingMessageNotification.value());
       }},
      {"videoNotificationPending",
       signedOut,
       Action::videoNotificationPending("s2"),
       {"pendingVideoNotification"},
       [](const auto&, const auto& after) {
         EXPECT_EQ(after.pendingVideoNotification.value()->streamId, "s2");
       }},
      {"labsNotificationPending",
       signedOut,
       Action::labsNotificationPending(""),
       {"pendingLabsNotification"},
       nullptr},
      {"inAppNotificationPending",
       signedOut,
       Action::inAppNotificationPending("s3"),
       {"pendingInAppNotification"},
       nullptr},
      {"navigateToLabsNext",
       signedOut,
       Action::navigateToLabsNext(true),
       {"navigateToLabs"},
       [](const auto&, const auto& after) { EXPECT_TRUE(after.navigateToLabs.value()); }},
      {"navigateToNotificationCenterNext",
       signedOut,
       Action::navigateToNotificationCenterNext(false),
       {"navigateToNotificationCenter"},
       nullptr},
      {"updateNotificationCount replaces the whole map",
       signedOut,
       Action::updateNotificationCount({{"1", 2}}),
       {"notificationCounts"},
       [](const auto&, const auto& after) {
         // Compares the map contents through the pointer, not the pointer itself.
         EXPECT_EQ(*after.notificationCounts, (UnreadCounts{{"1", 2}}));
       }},
  };
}

std::vector<RootCase> deviceAndEnvironmentCases() {
  // One shared pointer, so the check can compare the stored config by identity.
  auto config = std::make_shared<HalvoranConfig>();
  return {
      {"deviceTokenStateChanged",
       signedOut,
       Action::deviceTokenStateChanged(App::DeviceTokenRegistration::register_({1})),
       {"deviceTokenState"},
       [](const auto&, const auto& after) {
         EXPECT_TRUE(after.deviceTokenState.value().isRegister());
       }},
      {"error", signedOut, Action::error(kFailure), {"error"}, nullptr},
      {"reachabilityChanged to unknown",
       signedOut,
       Action::reachabilityChanged(std::nullopt),
       {"reachable"},
       nullptr},
      {"appChangedActive",
       signedOut,
       Action::appChangedActive(App::AppActiveState::inactive),
       {"appActiveState"},
       nullptr},
      {"configureLaunchOptions",
       signedOut,
       Action::configureLaunchOptions(App::LaunchOptions{}),
       {"launchOptions"},
       [](const auto&, const auto& after) {
         EXPECT_TRUE(after.launchOptions.value().has_value());
       }},
      {"configUpdated keeps the host's object itself",
       signedOut,
       Action::configUpdated(config),
       {"config"},
       [config](const auto&, const auto& after) { EXPECT_EQ(after.config.value(), config); }},
      {"logOut ends the session",
       patientSignedIn,
       Action::logOut(),
       {"access", "session"},
       [](const auto& before, const auto& after) {
         EXPECT_EQ(after.access.value(), App::Access::loggedOut);
         // session is a plain counter, not a version. logOut raises it by one whether or not
         // someone was signed in, as the next case shows from a signed-out state.
         EXPECT_EQ(after.session, before.session + 1);
       }},
      {"logOut during a sign-in ends the session the sign-in began in",
       signedOut,
       Action::logOut(),
       {"access", "session"},
       [](const auto& before, const auto& after) { EXPECT_EQ(after.session, before.session + 1); }},
      {"userChangedSystemFont renews access with its value",
       patientSignedIn,
       Action::userChangedSystemFont(),
       {"access"},
       [](const auto&, const auto& after) {
         EXPECT_EQ(after.access.value(), App::Access::authenticated);
       }},
      {"updateStreamViewModels is left to later reducers",
       patientSignedIn,
       Action::updateStreamViewModels(),
       {},
       nullptr},
      {"a conversation action passes through",
       patientSignedIn,
       EventStream::Action::setActiveStream("s1"),
       {},
       nullptr},
  };
}

// A disconnect always sets webSocketAuthenticated false. It counts a retry only when the app is
// active and authenticated; inactivity, a signed-out state or a log-out reset the count to 0. For
// example, 3 with an active, authenticated app becomes 4.
std::vector<RootCase> webSocketCases() {
  using Active = App::AppActiveState;
  // Captured by value into each check below.
  const auto retries = [](const App::State& after) { return after.webSocketRetries.value(); };
  return {
      {"disconnect while signed in and active counts a retry",
       [] { return withRetries(patientSignedIn(), 3, Active::active); },
       Action::webSocketDisconnected(),
       {"webSocketRetries", "webSocketAuthenticated"},
       [=](const auto&, const auto& after) {
         EXPECT_EQ(retries(after), 4);
         EXPECT_FALSE(after.webSocketAuthenticated.value());
       }},
      {"disconnect while inactive resets the count",
       [] { return withRetries(patientSignedIn(), 3, Active::inactive); },
       Action::webSocketDisconnected(),
       {"webSocketRetries", "webSocketAuthenticated"},
       [=](const auto&, const auto& after) { EXPECT_EQ(retries(after), 0); }},
      {"disconnect while signed out resets the count",
       [] { return withRetries(signedOut(), 3, Active::active); },
       Action::webSocketDisconnected(),
       {"webSocketRetries", "webSocketAuthenticated"},
       [=](const auto&, const auto& after) { EXPECT_EQ(retries(after), 0); }},
      {"disconnect after log-out resets the count",
       [] {
         auto s = withRetries(patientSignedIn(), 3, Active::active);
         s.access = Version(App::Access::loggedOut);
         return s;
       },
       Action::webSocketDisconnected(),
       {"webSocketRetries", "webSocketAuthenticated"},
       [=](const auto&, const auto& after) { EXPECT_EQ(retries(after), 0); }},
      {"authenticated socket resets the count",
       [] { return withRetries(patientSignedIn(), 3, Active::active); },
       Action::webSocketAuthenticated(),
       {"webSocketAuthenticated", "webSocketRetries"},
       [=](const auto&, const auto& after) {
         EXPECT_TRUE(after.webSocketAuthenticated.value());
         EXPECT_EQ(retries(after), 0);
       }},
  };
}

// Joins every case group and runs each case on a fresh given state; SCOPED_TRACE labels any
// failure with the case name.
TEST_F(RootReducerTest, EachActionChangesExactlyItsFields) {
  std::vector<RootCase> cases;
  for (auto group : {accessAndUserCases(), dependentCases(), notificationAndNavigationCases(),
                     deviceAndEnvironmentCases(), webSocketCases()}) {
    cases.insert(cases.end(), group.begin(), group.end());
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before = c.given();
    // handle returns a new state and leaves before as it was, so the two can be compared field by
    // field.
    const auto after = reducer.handle(c.action, before);
    EXPECT_EQ(changedFields(before, after), c.changes);
    if (c.check) c.check(before, after);
  }
}

// Three disconnects from the signed-in fixture count 1, 2, 3, so that fixture starts at 0 retries
// and counts as active. After the clock moves 42 seconds, the timestamp action changes only the
// timestamp and copies the clock's current time.
TEST_F(RootReducerTest, SuccessiveDisconnectsCountUpAndTheTimestampFollowsTheClock) {
  auto state = patientSignedIn();
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    state = reducer.handle(Action::webSocketDisconnected(), state);
    counts.push_back(state.webSocketRetries.value());
  }
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
  clock->advance(std::chrono::seconds(42));
  const auto after = reducer.handle(Action::webSocketUpdateLastReceivedTimestamp(), state);
  EXPECT_EQ(changedFields(state, after), Fields{"webSocketLastReceivedTimestamp"});
  EXPECT_EQ(after.webSocketLastReceivedTimestamp, clock->now());
}

// The reset after a log-out keeps the session's number, which the log-out advanced; a reset of a
// signed-in state ends that session itself.
TEST_F(RootReducerTest, TheResetCountsSessionsOnFromTheLogOut) {
  auto signedIn = patientSignedIn();
  signedIn.session = 3;
  const auto loggedOut = reducer.handle(Action::logOut(), signedIn);
  // Example: session 3; logOut gives 4; loggedOut on that state stays at 4. loggedOut straight
  // from the signed-in state also gives 4.
  EXPECT_EQ(reducer.handle(Action::loggedOut(), loggedOut).session, 4u);
  EXPECT_EQ(reducer.handle(Action::loggedOut(), signedIn).session, 4u);
}

// Sets non-default values in both the kept fields and the reset fields, and moves the clock 5
// seconds so the reset's timestamp can be told apart from the fixture's.
TEST_F(RootReducerTest, LoggedOutResetsEverythingButConfigLaunchOptionsReachabilityAndActivity) {
  auto before = withDeviceToken(withRetries(patientSignedIn(), 2, App::AppActiveState::inactive));
  before.config = Version<App::State::ConfigPtr>(std::make_shared<HalvoranConfig>());
  before.launchOptions = Version(std::optional(App::LaunchOptions{}));
  before.reachable = Version(std::optional(true));
  before.error = Version(kFailure);
  // notificationCounts is a shared pointer, not a version, so it is assigned directly.
  before.notificationCounts = std::make_shared<const UnreadCounts>(UnreadCounts{{"1", 1}});
  clock->advance(std::chrono::seconds(5));

  const auto after = reducer.handle(Action::loggedOut(), before);

  const auto changed = changedFields(before, after);
  // Kept fields must keep their version, not just their value.
  for (const char* kept : {"config", "launchOptions", "reachable", "appActiveState"}) {
    EXPECT_FALSE(changed.contains(kept)) << kept << " keeps its version";
  }
  for (const char* reset :
       {"access", "currentUser", "deviceTokenState", "unauthenticatedState", "error",
        "notificationCounts", "webSocketRetries", "activeStream.stream", "models.redDots"}) {
    EXPECT_TRUE(changed.contains(reset)) << reset << " is reset";
  }
  EXPECT_EQ(after.access.value(), App::Access::unauthenticated);
  // The reset renews access and the other session fields but keeps the activity fed in, so the app
  // stays inactive.
  EXPECT_EQ(after.appActiveState.value(), App::AppActiveState::inactive)
      << "still in the background";
  EXPECT_TRUE(after.unauthenticatedState.value().isLoggedOut());
  EXPECT_FALSE(after.deviceTokenState.value().isRegister());
  EXPECT_FALSE(after.currentUser.value());
  EXPECT_TRUE(after.notificationCounts->empty());
  // The reset stamps the websocket timestamp with the clock as advanced above.
  EXPECT_EQ(after.webSocketLastReceivedTimestamp, clock->now());
}

}  // namespace root_reducer_test
}  // namespace
}  // namespace halvoran
