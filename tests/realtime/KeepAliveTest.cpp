#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "realtime/LiveMonitor.h"
#include "realtime/WebSocketMonitor.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/realtime/RecordingEffects.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {

using namespace std::chrono_literals;

// Sockets that open only when the test says so.
struct FakeTransport final : WebSocketTransport {
  struct Connection final : WebSocketConnection {
    void send(std::string text, SendCompletion done) override {
      sent.push_back(std::move(text));
      done(std::nullopt);
    }
    void ping(SendCompletion) override { ++pings; }
    void close(int code) override { closedWith = code; }
    std::vector<std::string> sent;
    int pings = 0;
    std::optional<int> closedWith;
  };
  std::shared_ptr<WebSocketConnection> open(OpeningRequest request, SocketEvents e) override {
    requests.push_back(std::move(request));
    events.push_back(std::move(e));
    connections.push_back(std::make_shared<Connection>());
    return connections.back();
  }
  std::vector<OpeningRequest> requests;
  std::vector<SocketEvents> events;
  std::vector<std::shared_ptr<Connection>> connections;
};

struct KeepAliveTest : ::testing::Test {
  void SetUp() override {
    monitor = makeWebSocketMonitor(
        runtime, storeLink(store), std::make_shared<RecordingEffects>(journal), transport,
        [](platform::Date) {
          return std::optional<SocketCredentials>({"token", "agent", "wss://rt.example.test/ws"});
        });
    monitor->observeState(store->publisher());
    store->dispatch(App::Action::accessGranted(makePatient(1)));
    runtime->runUntilIdle();
  }
  std::size_t opens() const { return transport->requests.size(); }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<AppStore> store = makeMainStore(runtime).store;
  std::shared_ptr<RealtimeJournal> journal = std::make_shared<RealtimeJournal>();
  std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
  std::shared_ptr<WebSocketMonitor> monitor;
};

// The opening is logged with the address the socket was opened at, as the platform prints an
// optional text.
TEST_F(KeepAliveTest, OpeningIsLoggedWithItsAddress) {
  CapturedLog log(HalvoranLogLevel::info);
  monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  log.clear();
  transport->events[0].opened();
  runtime->runUntilIdle();
  const auto lines = log.messages();
  ASSERT_FALSE(lines.empty());
  const std::string expected =
      "WebSocketMonitor connected at url: Optional(\"" + transport->requests[0].url + "\")";
  EXPECT_NE(lines.front().find(expected), std::string::npos) << lines.front();
}

TEST_F(KeepAliveTest, OpeningRequestCarriesQueryAndHeaders) {
  const platform::Date at{std::chrono::seconds{1714571110}};  // 2024-05-01T13:45:10Z
  monitor->connect(at + 250ms, "wss://rt.example.test/ws?x=1");
  ASSERT_EQ(opens(), 1u);
  EXPECT_EQ(transport->requests[0].url,
            "wss://rt.example.test/ws?offline_since=2024-05-01T13:45:10Z");  // the query ate "/v2"
  EXPECT_EQ(transport->requests[0].headers, (std::vector<std::pair<std::string, std::string>>{
                                                {"Authorization", "Bearer token"},
                                                {"User-Agent", "agent"},
                                                {"Origin", "wss://rt.example.test/ws?x=1"}}));
}

TEST_F(KeepAliveTest, SilentSocketClosesAndReconnectsOnTheBackoffSchedule) {
  monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  transport->events[0].opened();
  runtime->runUntilIdle();
  EXPECT_EQ(transport->connections[0]->pings, 1);
  EXPECT_EQ(journal->entries(), (std::vector<std::string>{"fetchEvents()", "fetchActiveStream()",
                                                          "fetchNotificationCount(1)"}));
  runtime->advance(3s);  // about 3 s of silence: not stale
  EXPECT_FALSE(transport->connections[0]->closedWith);
  runtime->advance(3s);  // 6 s: stale, closed with 1005 and the first reconnect at once
  EXPECT_EQ(transport->connections[0]->closedWith, 1005);
  EXPECT_EQ(opens(), 2u);
  // Sockets that fail before opening keep the back-off going: 3, 5, then 10 s.
  for (const auto& [wait, total] : {std::pair{3s, 3u}, {5s, 4u}, {10s, 5u}, {10s, 6u}}) {
    transport->events.back().failed("connection refused");
    runtime->runUntilIdle();
    runtime->advance(wait - 1ms);
    EXPECT_EQ(opens(), total - 1);
    runtime->advance(1ms);
    EXPECT_EQ(opens(), total);
  }
}

TEST_F(KeepAliveTest, ReconnectDueAfterBackgroundingDoesNothing) {
  monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  transport->events[0].opened();
  runtime->runUntilIdle();
  transport->events[0].closed(1011);
  runtime->runUntilIdle();
  ASSERT_EQ(opens(), 2u);             // the first retry is immediate
  transport->events[0].closed(1000);  // the old socket is heard no more
  runtime->runUntilIdle();
  ASSERT_EQ(opens(), 2u);
  transport->events[1].failed("refused");
  runtime->runUntilIdle();  // the second retry waits 3 s
  store->dispatch(App::Action::appChangedActive(App::AppActiveState::inactive));
  runtime->runUntilIdle();
  runtime->advance(10s);
  EXPECT_EQ(opens(), 2u);
}

TEST_F(KeepAliveTest, RejectedSessionEndsInUnauthorisedError) {
  for (const int code : {4001, 4022}) {
    monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
    transport->events.back().closed(code);
    runtime->runUntilIdle();
    ASSERT_TRUE(store->state()->error.has_value());
    EXPECT_EQ(store->state()->error->value().message, "Unauthorized. Please log in and try again.");
    EXPECT_FALSE(store->state()->webSocketAuthenticated.value());
  }
}

// The core layer's view of the monitor: typing notices go out as publish frames.
TEST_F(KeepAliveTest, TypingFromTheCoreLayerGoesOutAsAPublishFrame) {
  core::RealtimeConnection& connection = *monitor;
  connection.connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  transport->events[0].opened();
  runtime->runUntilIdle();
  auto& sent = transport->connections[0]->sent;
  sent.clear();
  ASSERT_TRUE(connection.publishTyping("s-1", "Ann"));
  runtime->runUntilIdle();
  ASSERT_EQ(sent.size(), 1u);
  const auto frame = boost::json::parse(sent[0]).at("publish").at(0);
  EXPECT_EQ(frame.at("channel"), "stream:s-1");
  EXPECT_EQ(frame.at("event"), "message:typing");
  EXPECT_EQ(frame.at("data"), (boost::json::object{{"name", "Ann"}}));
}

}  // namespace
}  // namespace halvoran::test_support
