/*
 * Checks the main store. makeMainReducers chains nine reducers in a fixed order. A fixture
 * subscribes a screen-like observer to the store's publisher on the main queue and counts
 * reactions per watched field through DoWithVersion. Tests dispatch actions on a manual runtime
 * and run it until idle, then check the reaction counts, the logger level taken from the
 * configuration, and when the theme colour hook runs. A separate test checks that the state-diff
 * debug text reports the session token expiry as the probe sees it.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/RootReducer.h"
#include "core/state/cache/CacheReducer.h"
#include "core/state/conversation/ActiveStreamReducer.h"
#include "core/state/conversation/EventStreamModelReducer.h"
#include "core/state/conversation/StreamViewModelReducer.h"
#include "core/state/encounters/EncounterModelReducer.h"
#include "core/state/models/FamilyPatientReducer.h"
#include "core/state/models/Models.h"
#include "core/state/models/RedDotsReducer.h"
#include "core/state/video/VideoReducer.h"
#include "core/versions/DoWithVersion.h"
#include "logging/Logger.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {

TEST(MainReducersTest, ChainsTheNineReducersInTheirOrder) {
  // A fixed clock is passed in; only the reducers' order and dynamic types are checked.
  const auto reducers = makeMainReducers(std::make_shared<test_support::FixedClock>())->reducers();
  std::vector<std::string> names;
  for (const auto& r : reducers) {
    // Binding to a reference makes typeid report the concrete reducer type rather than the
    // ReducerType base.
    const ReducerType& reducer = *r;
    names.emplace_back(typeid(reducer).name());
  }
  const std::vector<std::string> expected = {typeid(RootReducer).name(),
                                             typeid(EventStreamModelReducer).name(),
                                             typeid(EncounterModelReducer).name(),
                                             typeid(ActiveStreamReducer).name(),
                                             typeid(StreamViewModelReducer).name(),
                                             typeid(RedDotsReducer).name(),
                                             typeid(CacheReducer).name(),
                                             typeid(VideoReducer).name(),
                                             typeid(FamilyPatientReducer).name()};
  EXPECT_EQ(names, expected);
}

// A screen-like observer: reacts once per new version of the fields it watches, on the main queue.
struct Observer {
  std::map<std::string, int> reactions;
};

class MainStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store gets the fixture's theme hook and a fresh token probe with nothing installed.
    main = makeMainStore(runtime, MainStoreLinks{hook, std::make_shared<SessionTokenProbe>()});
    main.store->publisher()
        .receive(runtime->mainQueue())
        .sink([this](const AppStore::StatePtr& s) {
          const auto seen = [&](const char* field) {
            return [this, field] { ++observer->reactions[field]; };
          };
          DoWithVersion(observer, s->access, seen("access"));
          DoWithVersion(observer, s->currentUser, seen("currentUser"));
          DoWithVersion(observer, s->config, seen("config"));
          DoWithVersion(observer, s->models->redDots, seen("redDots"));
          DoWithVersion(observer, s->models->familyPatients, seen("familyPatients"));
          DoWithVersion(observer, s->webSocketRetries, seen("webSocketRetries"));
        })
        .store(subscriptions);
    // Delivers the initial state, so every watched field starts with one reaction.
    runtime->runUntilIdle();
  }
  // Configuration updates change the global Logger level, so it is reset after each test.
  void TearDown() override { Logger::setLevel(HalvoranLogLevel::none); }

  // Runs the runtime after each action so that reduction and observer delivery finish before the
  // next step.
  void dispatch(halvoran::Action action) {
    main.store->dispatch(std::move(action));
    runtime->runUntilIdle();
  }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<ThemeColourCacheHook> hook = std::make_shared<ThemeColourCacheHook>();
  MainStore main;
  std::shared_ptr<Observer> observer = std::make_shared<Observer>();
  platform::CancellableSet subscriptions;
};

TEST_F(MainStoreTest, ObserversReactOncePerNewVersionThroughTheWholeChain) {
  using Reactions = std::map<std::string, int>;
  const Reactions initial = {{"access", 1},  {"currentUser", 1},    {"config", 1},
                             {"redDots", 1}, {"familyPatients", 1}, {"webSocketRetries", 1}};
  EXPECT_EQ(observer->reactions, initial);

  dispatch(
      App::Action::accessGranted(test_support::makePatient(1, {test_support::makeDependent(10)})));
  dispatch(App::Action::updateStreamViewModels());  // the red dots and the family list follow
  dispatch(App::Action::webSocketUpdateLastReceivedTimestamp());  // no versioned field changes
  dispatch(App::Action::userChangedSystemFont());                 // same access, new version

  // access goes from 1 to 3, through accessGranted and then userChangedSystemFont; currentUser,
  // redDots and familyPatients each gain one; config and webSocketRetries never change.
  const Reactions expected = {{"access", 3},  {"currentUser", 2},    {"config", 1},
                              {"redDots", 2}, {"familyPatients", 2}, {"webSocketRetries", 1}};
  EXPECT_EQ(observer->reactions, expected);
  // The family list holds the dependent (id 10), not the patient (id 1).
  ASSERT_EQ(main.store->state()->models->familyPatients.value().size(), 1U);
  EXPECT_EQ(main.store->state()->models->familyPatients.value()[0].id, 10);
}

TEST_F(MainStoreTest, LoggedOutKeepsTheConfigurationVersionAndTheLoggerFollowsItsLevel) {
  auto config = std::make_shared<HalvoranConfig>();
  config->setLogLevel(HalvoranLogLevel::debug);
  dispatch(App::Action::configUpdated(config));
  EXPECT_EQ(Logger::level(), HalvoranLogLevel::debug);

  dispatch(App::Action::accessGranted(test_support::makePatient(1)));
  dispatch(App::Action::logOut());
  dispatch(App::Action::loggedOut());
  // config stays at 2 (the initial one plus configUpdated) through logOut and loggedOut;
  // currentUser counts 3: initial, accessGranted, then its clearing on logout.
  EXPECT_EQ(observer->reactions["config"], 2) << "the reset keeps the configuration's version";
  EXPECT_EQ(observer->reactions["currentUser"], 3);
  EXPECT_EQ(main.store->state()->config.value(), config);

  config->setLogLevel(HalvoranLogLevel::error);  // the host changes its object later
  // After the host changes its shared config object, the next reduction applies the new level to
  // the Logger.
  dispatch(App::Action::appChangedActive(App::AppActiveState::inactive));
  EXPECT_EQ(Logger::level(), HalvoranLogLevel::error);
}

TEST_F(MainStoreTest, NewConfigurationEmptiesTheThemeColoursOnTheMainQueueBeforeObserversSeeIt) {
  std::vector<int> configsSeenAtEachEmptying;
  // The hook checks that it runs on the main queue and records how many config reactions the
  // observer had seen at that moment.
  hook->install([&] {
    EXPECT_TRUE(runtime->mainQueue()->isCurrent());
    configsSeenAtEachEmptying.push_back(observer->reactions["config"]);
  });
  dispatch(App::Action::configUpdated(std::make_shared<HalvoranConfig>()));
  dispatch(App::Action::configUpdated(nullptr));  // no configuration: nothing changes
  dispatch(App::Action::accessGranted(test_support::makePatient(1)));
  dispatch(App::Action::loggedOut());  // keeps the configuration
  dispatch(App::Action::configUpdated(std::make_shared<HalvoranConfig>()));
  // Values 1 and 2 mean each emptying ran before the observer saw that configuration; the nullptr
  // update and loggedOut caused no emptying.
  EXPECT_EQ(configsSeenAtEachEmptying, (std::vector<int>{1, 2}))
      << "once per new configuration, each time before the observer reacts to it";
  EXPECT_EQ(observer->reactions["config"], 3);
}

TEST(MainStoreLoggingTest, DebugTextsReportTheSessionTokenAsTheProbeSeesIt) {
  const auto runtime = platform::Runtime::makeManual();
  const auto probe = std::make_shared<SessionTokenProbe>();
  const platform::Date expiry{std::chrono::seconds(1'700'000'000)};
  // The probe returns a fixed expiry, which the state-diff text must report.
  probe->install([expiry] { return std::optional(expiry); });
  auto main =
      makeMainStore(runtime, MainStoreLinks{std::make_shared<ThemeColourCacheHook>(), probe}, true);
  const test_support::CapturedLog log(HalvoranLogLevel::verbose);
  main.store->dispatch(App::Action::webSocketAuthenticated());
  runtime->runUntilIdle();
  Logger::setLevel(HalvoranLogLevel::none);
  const auto messages = log.messages();
  ASSERT_FALSE(messages.empty());
  // The first verbose message carries the state diff, which reports the JWT as held and gives the
  // probe's expiry as a UTC date.
  EXPECT_NE(messages[0].find(
                "[VXL: STATE DIFF]: \nApp State\njwt: held, expires 2023-11-14 22:13:20 +0000\n"),
            std::string::npos)
      << messages[0];
}

}  // namespace
}  // namespace halvoran
