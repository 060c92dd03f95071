/*
 * Tests the session, device token, analytics and notification count effects. A table of cases
 * checks each effect's request and the actions and port calls it produces, in order, under
 * success, server failure and, for ending a session, a connection failure. Further tests cover
 * account deletion with no navigation port, how counts and device-token state land in the store,
 * and that deregistering builds its URL and authorization from a given token when the secure store
 * is empty.
 */
#include "EffectsFixture.h"
#include "core/effects/SessionEffects.h"
#include "core/storage/SecStore.h"
#include "support/Layers.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::testing_effects {
namespace {

using testing_net::httpAnswer;
using Strings = std::vector<std::string>;
using Done = std::function<void()>;

class SessionEffectsTest : public EffectsTest {
 protected:
  HalvoranJWT givenToken() const { return testing_net::tokenWithRoot("https://api.example.test/"); }
};

TEST_F(SessionEffectsTest, EachEffectSendsItsRequestAndDispatchesInOrder) {
  const auto destroy = [this](Done done) { core::destroySession(*container_, ports_, done); };
  const auto remove = [this](Done done) { core::deleteAccount(*container_, ports_, done); };
  const auto registerToken = [this](Done done) {
    // The registration result is ignored here; only the request and the resulting actions are
    // checked.
    core::registerDeviceToken(*container_, ports_, "a1b2", [done](bool) { done(); });
  };
  const auto deregister = [this](Done done) {
    core::deregisterDeviceToken(*container_, ports_, "a1b2", givenToken(),
                                testing_net::fixtureSharedSecret(), done);
  };
  const auto track = [this](Done done) {
    core::trackSegmentEvent(*container_, ports_, params({{"event_name", "Opened"}}), done);
  };
  const auto counts = [this](Done done) {
    core::fetchNotificationCount(*container_, ports_, 101, done);
  };
  const auto event = R"({"event_name":"Opened"})";
  // A successful deletion shows the HUD, tells the delegate the user logged out, dismisses the HUD
  // and then pops the navigation, in that order.
  const Strings deleted = {"hud.show", "delegate.userLoggedOut", "hud.dismiss", "pop:still"};
  // Ending a session dispatches loggedOut whatever happens, even offline; registration dispatches
  // only on failure, deregistration on success and failure alike, analytics never, and counts on
  // any 200 including an empty map but not on 500.
  check({
      {"end session", httpAnswer(204), destroy, "DELETE", "sessions", "", {"loggedOut"}, {}},
      {"end session fails", httpAnswer(500), destroy, "DELETE", "sessions", "", {"loggedOut"}, {}},
      {"end session offline",
       testing_net::connectionFailure(),
       destroy,
       "DELETE",
       "sessions",
       "",
       {"loggedOut"},
       {}},
      {"delete account", httpAnswer(204), remove, "DELETE", "profile", "", {"logOut"}, deleted},
      {"delete account fails",
       httpAnswer(500),
       remove,
       "DELETE",
       "profile",
       "",
       {"error"},
       {"hud.show", "hud.dismiss"}},
      {"register", httpAnswer(200), registerToken, "PUT", "devices/ios/a1b2", "", {}, {}},
      {"register fails",
       httpAnswer(500),
       registerToken,
       "PUT",
       "devices/ios/a1b2",
       "",
       {"deviceTokenStateChanged"},
       {}},
      {"deregister",
       httpAnswer(200),
       deregister,
       "DELETE",
       "devices/ios/a1b2",
       "",
       {"deviceTokenStateChanged"},
       {}},
      {"deregister fails",
       httpAnswer(500),
       deregister,
       "DELETE",
       "devices/ios/a1b2",
       "",
       {"deviceTokenStateChanged"},
       {}},
      {"analytics", httpAnswer(201), track, "POST", "analytics", event, {}, {}},
      {"analytics fails", httpAnswer(500), track, "POST", "analytics", event, {}, {}},
      {"counts",
       httpAnswer(200, R"({"counts": {"101": 3}})"),
       counts,
       "GET",
       "patients/101/in_app_notifications/counts",
       "",
       {"updateNotificationCount"},
       {}},
      {"counts, none",
       httpAnswer(200, R"({"counts": {}})"),
       counts,
       "GET",
       "patients/101/in_app_notifications/counts",
       "",
       {"updateNotificationCount"},
       {}},
      {"counts fail",
       httpAnswer(500),
       counts,
       "GET",
       "patients/101/in_app_notifications/counts",
       "",
       {},
       {}},
  });
}

// With the navigation port null, the final pop is dropped while logOut and the other three calls
// still happen.
TEST_F(SessionEffectsTest, AccountDeletionOutsideANavigationControllerChangesNoScreen) {
  ports_.navigation = nullptr;
  session_->script(httpAnswer(204));
  run([this](Done done) { core::deleteAccount(*container_, ports_, done); });
  EXPECT_EQ(actions(), Strings{"logOut"});
  EXPECT_EQ(calls_, (Strings{"hud.show", "delegate.userLoggedOut", "hud.dismiss"}));
}

TEST_F(SessionEffectsTest, CountsAndTokenStateReachTheState) {
  // Every key in the answer is stored, including a zero count and a patient other than the one
  // requested.
  session_->script(httpAnswer(200, R"({"counts": {"101": 3, "7": 0}})"));
  run([this](Done done) { core::fetchNotificationCount(*container_, ports_, 101, done); });
  EXPECT_EQ(*state().notificationCounts, (UnreadCounts{{"101", 3}, {"7", 0}}));

  session_->script(httpAnswer(500));
  run([this](Done done) { core::fetchNotificationCount(*container_, ports_, 101, done); });
  EXPECT_EQ(state().notificationCounts->size(), 2U) << "a failure keeps the previous counts";

  // The state is first set to a registered value so that a successful registration can be seen to
  // leave it unchanged.
  store_->dispatch(
      App::Action::deviceTokenStateChanged(App::DeviceTokenRegistration::register_({1})));
  session_->script(httpAnswer(200));
  run([this](Done done) {
    core::registerDeviceToken(*container_, ports_, "01", [done](bool) { done(); });
  });
  EXPECT_EQ(state().deviceTokenState.value(), App::DeviceTokenRegistration::register_({1}));
  // A failed registration (503) resets the token state to none.
  session_->script(httpAnswer(503));
  run([this](Done done) {
    core::registerDeviceToken(*container_, ports_, "01", [done](bool) { done(); });
  });
  EXPECT_EQ(state().deviceTokenState.value(), App::DeviceTokenRegistration::none());
}

TEST_F(SessionEffectsTest, DeregisteringSignsWithTheGivenTokenWhenTheStoreIsEmpty) {
  // A secure store with nothing in it, so the effect must rely on the token and secret passed in.
  auto empty = std::make_shared<SecStore>();
  // Rebuilds the container with only the store, the API service and the empty secure store,
  // replacing the fixture's container for this test.
  container_ = std::make_unique<DI>(
      std::vector<DI::Registration>{
          DI::service<AppStore>(DI::Name::mainStore, [this](const auto&) { return store_; }),
          DI::service<net::ApiService>(DI::Name::apiService,
                                       [this](const auto&) { return service_; }),
          DI::service<SecStore>(DI::Name::secStore, [empty](const auto&) { return empty; }),
      },
      DI::Context{runtime_, nullptr});
  session_->script(httpAnswer(200));
  run([this](Done done) {
    core::deregisterDeviceToken(*container_, ports_, "a1b2", givenToken(),
                                testing_net::fixtureSharedSecret(), done);
  });
  const auto request = sent();
  // The URL is the given token's root plus "sdk/v2/devices/ios/a1b2".
  EXPECT_EQ(request.url, "https://api.example.test/sdk/v2/devices/ios/a1b2");
  // value_or("") makes a missing header fail the prefix check instead of throwing.
  EXPECT_TRUE(request.value("Authorization").value_or("").starts_with("Bearer "));
}

}  // namespace
}  // namespace halvoran::testing_effects
