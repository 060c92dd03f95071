/*
 * Tests VideoConnectionPool against the real main store on a manually pumped runtime, with the
 * scripted meeting client standing in for the meeting service. Making a connection disconnects the
 * connections already kept. A kept connection leaves the pool only when its end is reported to the
 * pool for a connection it holds. Leaving authenticated access disconnects every kept connection.
 * CountingConnection records which delegate it had at each disconnection, so tests can see that
 * the pool had become the delegate first. Its silent variant never reports its end, so it stays in
 * the pool.
 */
#include <gtest/gtest.h>

#include <thread>

#include "core/di/MainStoreHandle.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "platform/ui/view/View.h"
#include "support/core/CapturedLog.h"
#include "support/meeting/ScriptedMeetingClient.h"
#include "support/state/StateFixtures.h"
#include "support/ui/UiDriver.h"
#include "video/ChimeTesting.h"
#include "video/pool/VideoConnectionPool.h"

namespace halvoran::video {
namespace video_connection_pool_test {

using namespace chime_testing;
using Strings = std::vector<std::string>;

// A connection that writes down who its delegate was at each disconnection, and reports its end
// to that delegate unless it is `silent` (a connection whose end never comes back).
class CountingConnection final : public VideoConnection,
                                 public std::enable_shared_from_this<CountingConnection> {
 public:
  // `silent` decides whether disconnect reports back; a silent connection is never removed by the
  // pool's disconnection alone.
  explicit CountingConnection(bool silent) : silent_(silent) {}

  std::shared_ptr<ChimeDelegate> delegate() const override { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<ChimeDelegate>& delegate) override {
    delegate_ = delegate;
  }
  std::optional<double> startingRemoteAspect() const override { return std::nullopt; }
  bool isCameraOn() const override { return false; }
  bool isMicEnabled() const override { return true; }
  const std::shared_ptr<CaptionsModel>& captionsModel() const override { return captions_; }
  const std::shared_ptr<meeting::MeetingSession>& session() const override { return session_; }
  void connect() override {}
  void disconnect() override {
    // Reads the delegate at this moment (null when unset or already destroyed) and reports
    // synchronously, inside disconnect, so the pool hears the end before disconnect returns.
    const auto receiver = delegate();
    delegatesAtDisconnect.push_back(receiver);
    if (receiver && !silent_) receiver->didDisconnectFromSession(shared_from_this());
  }
  void toggleVideo() override {}
  void toggleMute() override {}
  void switchCamera() override {}
  void handleError(const platform::NSError&, const std::string&) override {}
  std::shared_ptr<ui::AlertController> audioDeviceMenu(const std::shared_ptr<ui::View>&) override {
    return nullptr;
  }

  // One entry per disconnect call, in order; tests clear it before the step they count.
  std::vector<std::shared_ptr<ChimeDelegate>> delegatesAtDisconnect;

 private:
  const bool silent_;
  // Held weakly: the connection never keeps its delegate alive.
  std::weak_ptr<ChimeDelegate> delegate_;
  std::shared_ptr<CaptionsModel> captions_;
  std::shared_ptr<meeting::MeetingSession> session_;
};

// A pool over the real main store (the patient signed in, the log at info level) on the manual
// runtime, with the scripted meeting client.
class VideoConnectionPoolTest : public ::testing::Test {
 protected:
  VideoConnectionPoolTest() {
    // Points the handle that the pool was constructed with at this fixture's store, before the
    // first dispatch.
    handle->set(main.store);
    // The store keeps the logger at its configuration's level.
    HalvoranConfig::Values values;
    values.logLevel = HalvoranLogLevel::info;
    dispatch(App::Action::configUpdated(std::make_shared<const HalvoranConfig>(values)));
    // Starts every test with patient 1 signed in, since the pool ends visits whenever access is
    // not authenticated.
    dispatch(App::Action::accessGranted(test_support::makePatient(1)));
  }

  // Runs queued work until none is left; dispatch and make both call it, so work the pool posted
  // to the main queue is done before any expectation.
  void settle() { env.runtime()->runUntilIdle(); }
  void dispatch(App::Action action) {
    main.store->dispatch(std::move(action));
    settle();
  }
  // Returns whatever the pool's factory produced, by default a real HLVChime on the scripted
  // client.
  std::shared_ptr<VideoConnection> make(const VideoConnectionFactory& type = HLVChime::make) {
    auto made = pool->makeConnection("meeting-1", "attendee-2", "user-3", "token-4", visitURLs(),
                                     type, std::nullopt, {});
    settle();
    return made;
  }
  // A factory of counting connections, each kept in `made`.
  VideoConnectionFactory counting(bool silent) {
    // Captures `this`, so the factory must not outlive the fixture; it ignores every argument.
    return [this, silent](auto&&...) {
      made.push_back(std::make_shared<CountingConnection>(silent));
      return made.back();
    };
  }
  using Pool = std::vector<std::shared_ptr<VideoConnection>>;
  // Keeps only info records, as bare messages, in the order they were logged.
  Strings infoLines() const {
    Strings out;
    for (const auto& record : log.records()) {
      if (record.severity == platform::LogSeverity::info) out.push_back(bareMessage(record));
    }
    return out;
  }
  // For example, ("didDisconnectFromSession(connection:)", "halvoran::video::HLVChime") gives
  // "didDisconnectFromSession(connection:): removing video connection halvoran::video::HLVChime
  // from connection pool".
  static std::string removal(const std::string& reporter, const std::string& type) {
    return reporter + ": removing video connection " + type + " from connection pool";
  }

  ui::test_support::UiEnvironment env;
  test_support::InstalledScriptedMeetingClient client;
  test_support::CapturedLog log{HalvoranLogLevel::info};
  MainStore main = makeMainStore(env.runtime());
  std::shared_ptr<MainStoreHandle> handle = std::make_shared<MainStoreHandle>();
  // Members initialise in declaration order, so env and handle exist here, while the handle stays
  // empty until the constructor body runs.
  std::shared_ptr<VideoConnectionPool> pool =
      std::make_shared<VideoConnectionPool>(handle, env.runtime()->mainQueue());
  std::shared_ptr<RecordingChimeDelegate> screen = std::make_shared<RecordingChimeDelegate>();
  std::vector<std::shared_ptr<CountingConnection>> made;
};

TEST_F(VideoConnectionPoolTest, StartsWithoutASubscriptionAndKeepsOneFromItsFirstConnectionOn) {
  EXPECT_EQ(pool->subscriptionCount(), 0U);
  // Access changes before any connection create no subscription.
  dispatch(App::Action::loggedOut());  // nothing to see yet
  dispatch(App::Action::accessGranted(test_support::makePatient(1)));
  for (int round = 1; round <= 3; ++round) {
    make();
    EXPECT_EQ(pool->subscriptionCount(), 1U) << "after connection " << round;
  }
}

TEST_F(VideoConnectionPoolTest, ANewConnectionComesAfterTheOlderOneIsDisconnectedAndRemoved) {
  const auto first = make();
  EXPECT_TRUE(client->calls().empty());  // an empty pool disconnects nothing
  EXPECT_EQ(first->delegate(), nullptr);
  EXPECT_EQ(pool->pool(), Pool{first});
  first->setDelegate(screen);

  // 99 makes the check fail if the factory never ran.
  std::size_t keptAtCreation = 99;
  Strings journalAtCreation;
  // Observes the pool from inside creation: the old connection must already be stopped and
  // removed.
  const auto second = make([&](auto&&... arguments) {
    keptAtCreation = pool->pool().size();
    journalAtCreation = client->calls();
    return HLVChime::make(arguments...);
  });
  EXPECT_EQ(keptAtCreation, 0U);
  EXPECT_EQ(journalAtCreation, Strings{"stop"});
  // The pool took over as the first connection's delegate before disconnecting it, which is why
  // the screen hears nothing.
  EXPECT_EQ(first->delegate(), pool);
  EXPECT_TRUE(screen->calls.empty());  // the pool heard the disconnection, not the old screen
  EXPECT_EQ(second->delegate(), nullptr);
  EXPECT_EQ(pool->pool(), Pool{second});
  EXPECT_EQ(infoLines(),
            Strings{removal("didDisconnectFromSession(connection:)", "halvoran::video::HLVChime")});
}

TEST_F(VideoConnectionPoolTest, AConnectionsEndRemovesItOnlyWhenThePoolHoldsIt) {
  struct Case {
    const char* name;
    bool held;
    bool fromAnotherThread;
    // A member pointer, so each case can call either end-report entry point.
    void (VideoConnectionPool::*report)(const std::shared_ptr<VideoConnection>&);
    const char* reporter;
  };
  const Case cases[] = {
      {"the provider ended the visit", true, false, &VideoConnectionPool::providerDidEndSession,
       "providerDidEndSession(connection:)"},
      {"the provider ended it, heard on the client's thread", true, true,
       &VideoConnectionPool::providerDidEndSession, "providerDidEndSession(connection:)"},
      {"a disconnection", true, false, &VideoConnectionPool::didDisconnectFromSession,
       "didDisconnectFromSession(connection:)"},
      {"a connection the pool never made", false, false,
       &VideoConnectionPool::providerDidEndSession, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    const auto kept = make();
    // A connection made outside the pool, with placeholder arguments, checks that an end reported
    // for an unheld connection changes nothing and logs nothing.
    const auto reporting = c.held ? kept : HLVChime::make("m", "a", "u", "t", {}, {}, {});
    if (c.fromAnotherThread) {
      // Joined at once, yet the pool stays unchanged, because the removal waits for settle to run
      // the main queue.
      std::thread([&] { ((*pool).*c.report)(reporting); }).join();
      EXPECT_EQ(pool->pool(), Pool{kept});  // changed only on the main queue
    } else {
      ((*pool).*c.report)(reporting);
    }
    settle();
    EXPECT_EQ(pool->pool(), c.held ? Pool{} : Pool{kept});
    EXPECT_EQ(infoLines(),
              c.reporter ? Strings{removal(c.reporter, "halvoran::video::HLVChime")} : Strings{});
  }
}

// The connections end the moment access leaves `authenticated`: a log-out as soon as it is
// reduced, before the service has answered it; the reset that follows is the same end.
TEST_F(VideoConnectionPoolTest, OnlyLeavingTheAuthenticatedAccessDisconnectsTheKeptConnections) {
  struct Case {
    const char* name;
    std::vector<App::Action> actions;
    int disconnections;  // of each kept connection
  };
  const auto patient = test_support::makePatient(1);
  const Case cases[] = {
      {"another field changes", {App::Action::appChangedActive(App::AppActiveState::inactive)}, 0},
      {"a new authenticated access", {App::Action::accessGranted(patient)}, 0},
      {"logging out, the service's answer still to come", {App::Action::logOut()}, 1},
      {"logging out, then the service's answer resets",
       {App::Action::logOut(), App::Action::loggedOut()},
       1},
      {"a reset from signed in", {App::Action::loggedOut()}, 1},
      {"logged out, then another field",
       {App::Action::loggedOut(), App::Action::appChangedActive(App::AppActiveState::inactive)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Re-grants access, so each case starts authenticated whatever the previous case left.
    dispatch(App::Action::accessGranted(patient));
    made.clear();
    make(counting(true));  // never reports its end: stays kept
    make(counting(false));
    // Drops the record of the second make disconnecting the silent one, so only the case's actions
    // are counted.
    for (const auto& connection : made) connection->delegatesAtDisconnect.clear();
    for (const auto& action : c.actions) dispatch(action);
    for (const auto& connection : made) {
      EXPECT_EQ(connection->delegatesAtDisconnect,
                std::vector<std::shared_ptr<ChimeDelegate>>(c.disconnections, pool));
    }
    // The silent one stays; the other leaves when it reports its end.
    EXPECT_EQ(pool->pool().size(), c.disconnections == 0 ? 2U : 1U);
    // Reports both ends so the next case starts empty; a report for a connection no longer held is
    // ignored, and the removal runs at the next dispatch's settle.
    pool->didDisconnectFromSession(made[0]);
    pool->didDisconnectFromSession(made[1]);
  }
}

TEST_F(VideoConnectionPoolTest, AnAccessAlreadyHandledDisconnectsNothingAfterANewConnection) {
  const auto first = make();
  // The reset empties the pool, because the HLVChime reports its end to the pool, which is already
  // its delegate.
  dispatch(App::Action::loggedOut());
  EXPECT_TRUE(pool->pool().empty());
  client->clearJournal();
  // The renewed subscription delivers the same unauthenticated access again.
  const auto second = make();
  EXPECT_TRUE(client->calls().empty());
  EXPECT_EQ(pool->pool(), Pool{second});
}

TEST_F(VideoConnectionPoolTest, TheMainStoresLogOutDisconnectsEveryKeptConnectionOnce) {
  // The comma operator makes the silent connection, then takes it from `made`, since make returns
  // only the base type.
  const auto silent = (make(counting(true)), made.back());
  const auto chime = make();
  chime->setDelegate(screen);
  client->clearJournal();
  dispatch(App::Action::logOut());
  dispatch(App::Action::loggedOut());
  EXPECT_EQ(main.store->state()->access.value(), App::Access::unauthenticated);
  EXPECT_EQ(client->calls(), Strings{"stop"});
  // One entry from the second make and one from the log-out; the reset that follows adds none.
  EXPECT_EQ(silent->delegatesAtDisconnect,
            (std::vector<std::shared_ptr<ChimeDelegate>>{pool, pool}));  // at the second make too
  EXPECT_TRUE(screen->calls.empty());
  // The silent connection never reports its end, so it outlives both disconnections.
  EXPECT_EQ(pool->pool(), Pool{silent});
}

TEST_F(VideoConnectionPoolTest, AConnectionItsScreenEndedIsDisconnectedAgainByTheNextOne) {
  const auto first = make();
  first->setDelegate(screen);
  // With the screen as delegate, the end reaches the screen, not the pool, so the pool keeps it
  // and logs nothing.
  first->disconnect();  // the screen's own end call
  EXPECT_EQ(screen->calls, (Strings{"disconnected", "status:Base Session disconnected"}));
  EXPECT_EQ(pool->pool(), Pool{first});
  EXPECT_TRUE(infoLines().empty());

  screen->calls.clear();
  const auto second = make();
  // The second stop is the pool disconnecting `first` again; this time the pool is the delegate,
  // hears the end and removes it.
  EXPECT_EQ(client->calls(), (Strings{"stop", "stop"}));
  EXPECT_TRUE(screen->calls.empty());
  EXPECT_EQ(pool->pool(), Pool{second});
  EXPECT_EQ(infoLines(),
            Strings{removal("didDisconnectFromSession(connection:)", "halvoran::video::HLVChime")});
}

}  // namespace video_connection_pool_test
}  // namespace halvoran::video
