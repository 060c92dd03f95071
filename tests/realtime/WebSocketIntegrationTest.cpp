// Integration: the real WebSocket transport and monitor against a python3-websockets server over
// TLS on 127.0.0.1, with certificates made for each test and the test CA pinned in the bundle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "net/CertPinningHandler.h"
#include "net/CurlSession.h"
#include "realtime/BeastWebSocketTransport.h"
#include "realtime/LiveMonitor.h"
#include "realtime/WebSocketMonitor.h"
#include "support/Layers.h"
#include "support/core/TemporaryDirectory.h"
#include "support/net/TlsPeer.h"
#include "support/realtime/RecordingEffects.h"
#include "support/realtime/WsPeer.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Certificates of testing_net::makeTestPki, the test CA pinned as the bundle's only certificate,
// and recovery servers that never answer.
struct PinnedPki {
  PinnedPki() {
    for (const auto* folder : {"pki", "bundle", "documents"}) {
      fs::create_directories(root.path() / folder);
    }
    testing_net::makeTestPki(pki());
    fs::copy_file(pki() / "ca.der", root.path() / "bundle" / "root.der");
    net::PinningEnvironment env;
    env.isStagingHost = [] { return false; };
    env.documentsDirectory = [dir = root.path() / "documents"] {
      return std::optional<fs::path>(dir);
    };
    const std::string nowhere = "http://127.0.0.1:1";
    env.rootRealm = {nowhere + "/mobile.der", nowhere + "/mobile.signature", "mobile.der"};
    env.orvaneRealm = {nowhere + "/o.der", nowhere + "/o.signature", "mobile_orvane.der"};
    env.downloads = std::make_shared<net::CurlSession>();
    handler.setEnvironment(std::move(env));
  }
  fs::path pki() const { return root.path() / "pki"; }
  std::shared_ptr<net::TrustEvaluator> pinned() {
    return std::make_shared<net::SessionDelegate>(net::ResourceBundle{root.path() / "bundle"},
                                                  handler);
  }
  std::unique_ptr<WsPeer> peer(const std::string& cert = "server", int port = 0) const {
    return std::make_unique<WsPeer>(pki() / (cert + ".pem"), pki() / (cert + ".key"), port);
  }

  TemporaryDirectory root;
  net::CertPinningHandler handler;
};

// The transport alone, its events written as lines.
struct TransportIntegration : ::testing::Test {
  std::shared_ptr<WebSocketConnection> open(const std::string& url) {
    SocketEvents events;
    events.opened = [this] { heard.push_back("opened"); };
    events.text = [this](std::string text) { heard.push_back("text " + text); };
    events.data = [this] { heard.push_back("data"); };
    events.closed = [this](int code) { heard.push_back("closed " + std::to_string(code)); };
    events.failed = [this](std::string) { heard.push_back("failed"); };
    return transport->open({url, {{"Authorization", "Bearer t"}, {"Origin", "wss://o.test"}}},
                           std::move(events));
  }
  bool hear(std::size_t count) {
    return pumpUntil(pump, [&] { return heard.size() >= count; });
  }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::function<void()> pump = [this] { runtime->runUntilIdle(); };
  PinnedPki pki;
  std::shared_ptr<BeastWebSocketTransport> transport = std::make_shared<BeastWebSocketTransport>(
      pki.pinned(), runtime->makeSerialQueue("com.halvoran.webSocketMonitor.test"));
  Strings heard;
};

// The handshake's verdicts come from the REST session's pinning: only the pinned root, for the
// right host, opens a socket; a refused chain first tries (and here fails) to repair the set.
TEST_F(TransportIntegration, PinnedRootOpensAndOthersAreRefused) {
  struct Case {
    const char* name;
    std::string cert;
    std::string host;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {"pinned root, by address", "server", "127.0.0.1", "opened"},
      {"pinned root, by name", "server", "localhost", "opened"},
      {"another root", "untrusted", "127.0.0.1", "failed"},
      {"wrong host name", "wronghost", "127.0.0.1", "failed"},
      {"expired", "expired", "127.0.0.1", "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    const auto peer = pki.peer(c.cert);
    const auto socket = open(peer->url(c.host) + "/v2?offline_since=x");
    ASSERT_TRUE(hear(1));
    EXPECT_EQ(heard, Strings{c.heard});
    if (c.heard != "opened") continue;
    const auto request = peer->take("open", pump);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->at("path").as_string(), "/ws/v2?offline_since=x");
    EXPECT_EQ(request->at("headers").at("authorization").as_string(), "Bearer t");
    EXPECT_EQ(request->at("headers").at("origin").as_string(), "wss://o.test");
    socket->close(1000);
  }
}

// With pinning switched off in a staging host the system's roots decide, for the host named: a
// chain they trust opens (the test CA stands in for them), one for another host or another root
// is refused.
TEST_F(TransportIntegration, StagingWithPinningOffTrustsTheSystemRoots) {
  ::setenv("SSL_CERT_FILE", (pki.pki() / "ca.pem").c_str(), 1);
  fs::remove(pki.root.path() / "bundle" / "root.der");  // pinning alone would refuse them all
  auto env = pki.handler.environment();
  env.isStagingHost = [] { return true; };
  pki.handler.setEnvironment(std::move(env));
  pki.handler.setCertPinningEnabled(false);
  struct Case {
    const char* name;
    std::string cert;
    std::string heard;
  };
  const std::vector<Case> cases = {
      {"system-trusted chain", "server", "opened"},
      {"wrong host name", "wronghost", "failed"},
      {"another root", "untrusted", "failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    const auto peer = pki.peer(c.cert);
    const auto socket = open(peer->url("127.0.0.1"));
    ASSERT_TRUE(hear(1));
    EXPECT_EQ(heard, Strings{c.heard});
    if (c.heard == "opened") socket->close(1000);
  }
  ::unsetenv("SSL_CERT_FILE");
}

TEST_F(TransportIntegration, PlainSocketsAreNotOpened) {
  const auto socket = open("ws://127.0.0.1:1/ws");
  ASSERT_TRUE(hear(1));
  EXPECT_EQ(heard, Strings{"failed"});
}

// Frames in both directions, in order; a ping is answered; the server's close code is reported.
TEST_F(TransportIntegration, FramesPingsAndTheServersClose) {
  const auto peer = pki.peer();
  const auto socket = open(peer->url());
  ASSERT_TRUE(hear(1));
  Strings outcomes;
  for (const auto* text : {"one", "two", "three"}) {
    socket->send(text, [&](std::optional<std::string> error) {
      outcomes.push_back(error.value_or("sent"));
    });
  }
  socket->ping(
      [&](std::optional<std::string> error) { outcomes.push_back(error.value_or("pong")); });
  for (const auto* text : {"one", "two", "three"}) {
    const auto got = peer->take("text", pump);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->at("text").as_string(), text);
  }
  ASSERT_TRUE(pumpUntil(pump, [&] { return outcomes.size() == 4; }));
  EXPECT_EQ(outcomes, (Strings{"sent", "sent", "sent", "pong"}));
  peer->command({{"send", "a"}});
  peer->command({{"send", "b"}});
  peer->command({{"close", 4022}});
  ASSERT_TRUE(hear(4));
  EXPECT_EQ(heard, (Strings{"opened", "text a", "text b", "closed 4022"}));
}

// Codes that only name a state never travel: a socket the client closes on purpose always sends a
// status, normal closure (1000) in their place, never the code itself (which the server would
// refuse as a protocol error, 1002) nor a close without one (1005). A socket the client closes
// reports nothing.
TEST_F(TransportIntegration, ReservedCloseCodesNeverGoOnTheWire) {
  const auto peer = pki.peer();
  for (const auto& [code, seen] :
       {std::pair{1000, 1000}, {4001, 4001}, {0, 1000}, {1005, 1000}, {1006, 1000}}) {
    SCOPED_TRACE(code);
    heard.clear();
    const auto socket = open(peer->url());
    ASSERT_TRUE(hear(1));
    ASSERT_TRUE(peer->take("open", pump));
    socket->close(code);
    const auto closed = peer->take("closed", pump);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->at("code").as_int64(), seen);
    pumpUntil(
        pump, [] { return false; }, 50ms);
    EXPECT_EQ(heard, Strings{"opened"});
  }
}

// The monitor over the real transport, on the test's manual runtime: time that the monitor waits
// (pings, staleness, back-off) is virtual, the sockets are real.
struct MonitorIntegration : ::testing::Test {
  MonitorIntegration() {
    monitor =
        makeWebSocketMonitor(runtime, storeLink(store), std::make_shared<RecordingEffects>(journal),
                             transport, [this](platform::Date) {
                               return std::optional<SocketCredentials>({"token", "agent", rootURL});
                             });
    monitor->observeState(store->publisher());
    store->dispatch(App::Action::accessGranted(makePatient(1)));
    runtime->runUntilIdle();
  }
  bool authenticated(bool value) {
    return pumpUntil(pump, [&] { return store->state()->webSocketAuthenticated.value() == value; });
  }
  std::string offlineSinceOf(const boost::json::object& open) const {
    const std::string path(open.at("path").as_string());
    return path.substr(path.find("offline_since=") + 14);
  }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::function<void()> pump = [this] { runtime->runUntilIdle(); };
  PinnedPki pki;
  std::unique_ptr<WsPeer> peer = pki.peer();
  const std::string rootURL = peer->url();
  std::shared_ptr<BeastWebSocketTransport> transport = std::make_shared<BeastWebSocketTransport>(
      pki.pinned(), runtime->makeSerialQueue("com.halvoran.webSocketMonitor.test"));
  std::shared_ptr<AppStore> store = makeMainStore(runtime).store;
  std::shared_ptr<RealtimeJournal> journal = std::make_shared<RealtimeJournal>();
  std::shared_ptr<WebSocketMonitor> monitor;
};

TEST_F(MonitorIntegration, ConnectsAndCarriesFramesBothWays) {
  const platform::Date at{std::chrono::seconds{1714571110}};
  monitor->connect(at, peer->url());
  const auto open = peer->take("open", pump);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->at("path").as_string(), "/ws/v2?offline_since=2024-05-01T13:45:10Z");
  EXPECT_EQ(open->at("headers").at("authorization").as_string(), "Bearer token");
  EXPECT_EQ(open->at("headers").at("user-agent").as_string(), "agent");
  EXPECT_EQ(open->at("headers").at("origin").as_string(), peer->url());
  ASSERT_TRUE(authenticated(true));
  journal->clear();
  monitor->subscribeToChannels({"stream:s9"});
  const auto subscribe = peer->take("text", pump);
  ASSERT_TRUE(subscribe);
  EXPECT_NE(std::string(subscribe->at("text").as_string()).find("stream:s9"), std::string::npos);
  for (const auto* id : {"e1", "e2"}) {
    peer->command(
        {{"send", std::string(R"({"channel":"halvoran:pubsub:stream:s1",)") +
                      R"("event":"encounter:destroyed","data":{"encounter_id":")" + id + "\"}}"}});
  }
  const auto reloads = [&] {
    Strings found;
    for (const auto& entry : journal->entries()) {
      if (entry.starts_with("fetchEncounterForChannel")) found.push_back(entry);
    }
    return found;
  };
  ASSERT_TRUE(pumpUntil(pump, [&] { return reloads().size() == 2; }));
  EXPECT_EQ(reloads(), (Strings{"fetchEncounterForChannel(e1, halvoran:pubsub:stream:s1)",
                                "fetchEncounterForChannel(e2, halvoran:pubsub:stream:s1)"}));
}

// 4001 and 4022 from the server end in the unauthorised error, then the disconnect.
TEST_F(MonitorIntegration, RejectedSessionEndsInUnauthorisedError) {
  for (const int code : {4001, 4022}) {
    SCOPED_TRACE(code);
    net::CError before;
    before.message = "before";
    store->dispatch(App::Action::error(before));
    monitor->connect(runtime->dateProvider()->now(), peer->url());
    ASSERT_TRUE(authenticated(true));
    peer->command({{"close", code}});
    ASSERT_TRUE(authenticated(false));
    ASSERT_TRUE(store->state()->error.has_value());
    EXPECT_EQ(store->state()->error->value().message, "Unauthorized. Please log in and try again.");
    monitor->disconnect(1000);
  }
}

// A server that drops the connection right after its 4001 close frame: the monitor's immediate
// reconnect brings the next socket, and every close ends in the unauthorised error, however the
// teardown after the close frame went.
TEST_F(MonitorIntegration, CloseFrameFollowedByTheConnectionsCloseIsStillTheRejection) {
  constexpr int kCloses = 20;
  monitor->connect(runtime->dateProvider()->now(), peer->url());
  int unauthorised = 0;
  for (int i = 0; i < kCloses; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(peer->take("open", pump));
    ASSERT_TRUE(authenticated(true));
    net::CError before;
    before.message = "before";
    store->dispatch(App::Action::error(before));
    peer->command({{"close", 4001}, {"drop", true}});
    // The reconnect is at once: the next socket may be signed in again before a look at the
    // state finds it signed out, so the close is seen by the error it leaves, which only the next
    // round replaces.
    if (pumpUntil(pump, [&] {
          const auto& error = store->state()->error;
          return error && error->value().message == "Unauthorized. Please log in and try again.";
        })) {
      ++unauthorised;
    }
  }
  EXPECT_EQ(unauthorised, kCloses);
}

// A dropped connection and refused handshakes are disconnects: the back-off goes on (0, 3, 5 s)
// until the server lets the socket in, which then asks for what it missed since the last sign of
// life.
TEST_F(MonitorIntegration, DroppedConnectionReconnectsWithBackoff) {
  monitor->connect(runtime->dateProvider()->now(), peer->url());
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  runtime->advance(1s);
  peer->command({{"refuse", true}});
  peer->command({{"drop", true}});
  ASSERT_TRUE(peer->take("refused", pump));  // the first retry at once
  const auto lastSign = offlineSinceText(store->state()->webSocketLastReceivedTimestamp);
  // Each wait starts once the refusal before it has been counted (and its retry scheduled).
  int retries = 2;
  for (const auto wait : {3s, 5s}) {
    ASSERT_TRUE(
        pumpUntil(pump, [&] { return store->state()->webSocketRetries.value() >= retries; }));
    ++retries;
    runtime->advance(wait - 1ms);
    EXPECT_FALSE(peer->take("refused", pump, 100ms));
    runtime->advance(1ms);
    ASSERT_TRUE(peer->take("refused", pump));
  }
  peer->command({{"refuse", false}});
  ASSERT_TRUE(pumpUntil(pump, [&] { return store->state()->webSocketRetries.value() == 4; }));
  runtime->advance(10s);
  const auto open = peer->take("open", pump);
  ASSERT_TRUE(open);
  EXPECT_EQ(offlineSinceOf(*open), lastSign);
  ASSERT_TRUE(authenticated(true));
}

// A server that stops answering (no pongs, no frames) is closed after more than 5 s of silence,
// and reached again at once.
TEST_F(MonitorIntegration, SilentServerIsClosedAndReachedAgain) {
  monitor->connect(runtime->dateProvider()->now(), peer->url());
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
  peer->command({{"mute", true}});
  pumpUntil(
      pump, [] { return false; }, 100ms);
  runtime->advance(3s);  // the first tick: about 3 s of silence, not stale
  pumpUntil(
      pump, [] { return false; }, 100ms);
  EXPECT_TRUE(store->state()->webSocketAuthenticated.value());
  runtime->advance(3s);  // 6 s: stale
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
}

// A server that is killed and started again on the same port is reached again.
TEST_F(MonitorIntegration, RestartedServerIsReachedAgain) {
  monitor->connect(runtime->dateProvider()->now(), peer->url());
  ASSERT_TRUE(authenticated(true));
  const int port = peer->port();
  peer.reset();
  ASSERT_TRUE(authenticated(false));
  for (int i = 0; i < 3; ++i) runtime->advance(10s);  // retries find nobody listening
  peer = pki.peer("server", port);
  runtime->advance(10s);
  ASSERT_TRUE(peer->take("open", pump));
  ASSERT_TRUE(authenticated(true));
}

}  // namespace
}  // namespace halvoran::test_support
