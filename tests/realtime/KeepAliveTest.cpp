#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "platform/foundation/LocalizedText.h"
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
    auto connection = connections.back();
    // A socket whose first report comes before `open` returns (another thread's, in production).
    if (auto report = std::exchange(atOpen, nullptr)) report(events.back());
    return connection;
  }
  std::function<void(SocketEvents&)> atOpen;  // the next socket's report, from inside `open`
  std::vector<OpeningRequest> requests;
  std::vector<SocketEvents> events;
  std::vector<std::shared_ptr<Connection>> connections;
};

struct KeepAliveTest : ::testing::Test {
  void SetUp() override {
    monitor =
        makeWebSocketMonitor(runtime, storeLink(store), std::make_shared<RecordingEffects>(journal),
                             transport, [this](platform::Date) { return credentials; });
    monitor->observeState(store->publisher());
    store->dispatch(App::Action::accessGranted(makePatient(1)));
    runtime->runUntilIdle();
  }
  std::size_t opens() const { return transport->requests.size(); }
  // Everything anew, for the next case of a table.
  void restart() {
    credentials = SocketCredentials{"token", "agent", "wss://rt.example.test/ws"};
    runtime = platform::Runtime::makeManual();
    store = makeMainStore(runtime).store;
    journal = std::make_shared<RealtimeJournal>();
    transport = std::make_shared<FakeTransport>();
    SetUp();
  }

  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<AppStore> store = makeMainStore(runtime).store;
  std::shared_ptr<RealtimeJournal> journal = std::make_shared<RealtimeJournal>();
  std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
  std::optional<SocketCredentials> credentials =
      SocketCredentials{"token", "agent", "wss://rt.example.test/ws"};
  std::shared_ptr<WebSocketMonitor> monitor;
};

// Whether a line of `log` holds `text`.
bool logged(const CapturedLog& log, const std::string& text) {
  for (const auto& line : log.messages()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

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
  const CapturedLog log(HalvoranLogLevel::info);
  monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  transport->events[0].opened();
  runtime->runUntilIdle();
  EXPECT_EQ(transport->connections[0]->pings, 1);
  EXPECT_EQ(journal->entries(), (std::vector<std::string>{"fetchEvents()", "fetchActiveStream()",
                                                          "fetchNotificationCount(1)"}));
  runtime->advance(3s);  // about 3 s of silence: not stale
  EXPECT_FALSE(transport->connections[0]->closedWith);
  runtime->advance(3s);  // 6 s: stale, closed with 1005 and the first reconnect at once
  EXPECT_TRUE(logged(log, "WebSocketMonitor timestamp is stale, difference: 6.0\U0001F539"));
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

// A socket reports on a queue of its own, so its opening or its end may come before `open` has
// returned the socket to the monitor: it is heard all the same.
TEST_F(KeepAliveTest, WhatASocketReportsBeforeItsOpeningReturnsIsHeard) {
  struct Case {
    const char* name;
    std::function<void(SocketEvents&)> report;
    bool authenticated;
    std::size_t opens;                   // the failed and closed ones are retried at once
    std::optional<int> firstClosedWith;  // an ended socket is let go of, never held open
    bool unauthorised;
  };
  const std::vector<Case> cases = {
      {"opened", [](SocketEvents& e) { e.opened(); }, true, 1, std::nullopt, false},
      {"failed", [](SocketEvents& e) { e.failed("refused"); }, false, 2, 0, false},
      {"closed by the server", [](SocketEvents& e) { e.closed(4001); }, false, 2, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    transport->atOpen = c.report;
    monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
    runtime->runUntilIdle();
    EXPECT_EQ(store->state()->webSocketAuthenticated.value(), c.authenticated);
    EXPECT_EQ(opens(), c.opens);
    EXPECT_EQ(transport->connections[0]->closedWith, c.firstClosedWith);
    EXPECT_EQ(store->state()->error.has_value(), c.unauthorised);
    if (c.authenticated) {
      EXPECT_TRUE(monitor->isConnected());
      EXPECT_EQ(transport->connections[0]->pings, 1);
    }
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

// A reconnect reads the stored token again: without one the retries end quietly; with one but no
// secret to sign with, the connect says what is missing. Neither opens a socket.
TEST_F(KeepAliveTest, ReconnectWithoutWhatItSignsWithOpensNothing) {
  struct Case {
    const char* name;
    std::optional<SocketCredentials> credentials;
    bool missingLogged;
  };
  const std::vector<Case> cases = {
      {"no stored token", std::nullopt, false},
      {"a stored token, no secret", SocketCredentials{"", "agent", "wss://rt.example.test/ws"},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
    transport->events[0].opened();
    runtime->runUntilIdle();
    const CapturedLog log(HalvoranLogLevel::info);
    credentials = c.credentials;
    transport->events[0].closed(1011);
    runtime->runUntilIdle();
    EXPECT_TRUE(logged(log, "WebSocketMonitor attempting reconnect, attempt #1"));
    EXPECT_EQ(logged(log, "WebSocketMonitor missing necessary data to connect."), c.missingLogged);
    EXPECT_EQ(opens(), 1u);
  }
}

// Both codes give the same error, titled in the patient's language.
TEST_F(KeepAliveTest, RejectedSessionEndsInUnauthorisedError) {
  struct Case {
    int code;
    std::optional<std::string> translatedTitle;
    std::string title;
  };
  const std::vector<Case> cases = {
      {4001, std::nullopt, "Oops, something went wrong"},
      {4022, std::nullopt, "Oops, something went wrong"},
      {4001, "Huch, da ging etwas schief", "Huch, da ging etwas schief"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    platform::StringTables::clear();
    if (c.translatedTitle) {
      platform::StringTables::add(
          "Localizable", {{"SharedStrings_oopsSomethingWentWrongTitle", *c.translatedTitle}});
    }
    monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
    transport->events.back().closed(c.code);
    runtime->runUntilIdle();
    ASSERT_TRUE(store->state()->error.has_value());
    EXPECT_EQ(store->state()->error->value().message, "Unauthorized. Please log in and try again.");
    EXPECT_EQ(store->state()->error->value().title, c.title);
    EXPECT_FALSE(store->state()->webSocketAuthenticated.value());
  }
  platform::StringTables::clear();
}

// A dependent that the ordered difference of the patient's dependents inserts is subscribed to, in
// its position's order: a new one, a second copy, one moved behind another; one removed is not.
TEST_F(KeepAliveTest, DependentsTheOrderedDifferenceInsertsAreSubscribed) {
  using Ids = std::vector<std::int64_t>;
  const auto patientWith = [](const Ids& ids) {
    std::vector<std::shared_ptr<const Dependent>> dependents;
    for (const auto id : ids) {
      auto dependent = std::make_shared<Dependent>(*makeDependent(id));
      dependent->streams.push_back(*makeStream("d" + std::to_string(id), id));
      dependents.push_back(std::move(dependent));
    }
    return makePatient(1, std::move(dependents));
  };
  struct Case {
    Ids before;
    Ids after;
    std::vector<std::string> subscribed;  // the channel of each subscribe frame, in order
  };
  const std::vector<Case> cases = {
      {{1}, {1, 2}, {"stream:d2"}},
      {{1}, {2, 1, 3}, {"stream:d2", "stream:d3"}},
      {{1, 2}, {1}, {}},
      {{1, 2}, {2, 1}, {"stream:d1"}},
      {{1}, {1, 1}, {"stream:d1"}},
      {{1, 2}, {1, 2}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.before) + " -> " + ::testing::PrintToString(c.after));
    restart();
    monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
    store->dispatch(App::Action::updateCurrentUser(patientWith(c.before)));
    runtime->runUntilIdle();
    auto& sent = transport->connections[0]->sent;
    sent.clear();
    store->dispatch(App::Action::updateCurrentUser(patientWith(c.after)));
    runtime->runUntilIdle();
    std::vector<std::string> subscribed;
    for (const auto& text : sent) {
      const auto frame = boost::json::parse(text);
      for (const auto& channel : frame.at("subscribe").as_array()) {
        subscribed.emplace_back(channel.as_string());
      }
    }
    EXPECT_EQ(subscribed, c.subscribed);
  }
}

// The socket's log lines name each frame by its event and channel; the text, which carries names
// and messages, never shows.
TEST_F(KeepAliveTest, LogLinesNameEventAndChannelNeverTheText) {
  monitor->connect(runtime->dateProvider()->now(), "wss://rt.example.test/ws");
  transport->events[0].opened();
  runtime->runUntilIdle();
  const CapturedLog log(HalvoranLogLevel::info);
  transport->events[0].text(R"({"channel":"halvoran:pubsub:stream:s1","event":"message:typing",)"
                            R"("data":{"name":"Secret Name","status":true}})");
  transport->events[0].text("Secret words");
  ASSERT_TRUE(monitor->publishTyping("s-1", "Secret Name"));
  monitor->subscribeToChannels({"stream:s9", "stream:s10"});
  runtime->runUntilIdle();
  for (
      const auto* line : {
          R"(received text: event "message:typing" on channel "halvoran:pubsub:stream:s1")",
          "received text: 12 bytes that are not a frame",
          R"(sending message: publish of event "message:typing" on channel "stream:s-1")",
          R"(successfully sent message: publish of event "message:typing" on channel "stream:s-1")",
          R"(subscribing to channels: ["stream:s9", "stream:s10"])",
          R"(sending message: subscribe to ["stream:s9", "stream:s10"])",
      }) {
    EXPECT_TRUE(logged(log, line)) << line;
  }
  EXPECT_FALSE(logged(log, "Secret"));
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
