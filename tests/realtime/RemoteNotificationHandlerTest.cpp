/*
 * Tests the push-notification handler both alone and wired to the main store. It covers reading
 * the payload's "data" object, the foreground presentation decision and its log lines, and routing
 * a tapped notification into a pending action. It also covers the pending pass that acts on
 * pending entries as states are published, and routing from launch options. The fixture builds the
 * handler from Parts whose store reads `current` and whose dispatches and stream loads are written
 * as strings into `journal`, so each case compares that journal and the captured log with expected
 * lists. Queues and the clock come from a manual runtime, so queued work runs only when a test
 * drains it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Models.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/RemoteNotificationHandler.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {
namespace remote_notification_handler_test {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Expected log lines, compared word for word with what the handler logs, so they must stay
// identical to its text.
const char* const kNotFound =
    "Halvoran payload not found in push notification. Defaulting to presenting the notification";
const char* const kPresented =
    "Push notification recieved in the foreground and should be presented";
const char* const kHidden =
    "Push notification recieved in the foreground but should not be presented";
const char* const kUnknownAction = "Unkonw action identifier on selected remote notification";

// One formatter serves both the recording lambdas and the expected lists, so the two compare
// equal.
std::string dispatched(const Action& action) {
  return "dispatch " + action.description();
}

// streamIdJson is spliced in as raw JSON, so strings need their quotes; an empty one drops the
// key. For example, payload("labs:new", "42") gives {"aps":{"alert":"New
// message"},"data":{"event":"labs:new","stream_id":42}}.
std::string payload(const std::string& event, const std::string& streamIdJson = R"("s1")") {
  std::string data = R"({"event":")" + event + '"';
  if (!streamIdJson.empty()) data += R"(,"stream_id":)" + streamIdJson;
  return R"({"aps":{"alert":"New message"},"data":)" + data + "}}";
}

// Valid JSON naming stream "s1", but larger than any payload the handler reads.
std::string oversized() {
  // The padding alone is kMaxSize bytes, so the text is over the limit while still well-formed,
  // and only the size check can refuse it.
  return R"({"pad":")" + std::string(PushPayload::kMaxSize, 'x') +
         R"(","data":{"event":"message:new","stream_id":"s1"}})";
}

// The log's messages without the decoration the logger puts around error lines.
std::vector<std::string> plain(const CapturedLog& log) {
  std::vector<std::string> out;
  // Taken by value so each copy can be trimmed in place.
  for (auto message : log.messages()) {
    // The mark is stripped repeatedly from both ends, so any number of marks around an error line
    // is removed.
    const std::string mark = "\U0001F539";
    while (message.starts_with(mark)) message.erase(0, mark.size());
    while (message.ends_with(mark)) message.erase(message.size() - mark.size());
    out.push_back(message);
  }
  return out;
}

// The patient (1) has streams "s1" and "s2"; the dependent (5) has "d1".
App::State withStreams() {
  // Every test starts from this state unless it builds its own.
  auto state = signedIn(makePatient(1, {makeDependent(5)}));
  // Stream view models are keyed by user id; stream ids missing from them, such as "s9" or "x"
  // below, are not acted on by the pending pass.
  state.models.edit().streamViewModels = Version(Models::StreamViewModels{
      {1, {makeCard("s1", 1), makeCard("s2", 1)}}, {5, {makeCard("d1", 5)}}});
  return state;
}

void open(App::State& state, const std::string& streamId) {
  // Marks `streamId` as the open stream; presentation compares a payload's stream id against this.
  state.activeStream.edit().stream =
      Version<EventStream::State::StreamPtr>(makeStream(streamId, 1));
}

// A handler over a state that the test sets, whose dispatches and stream loads go to a journal.
class PushHandlerTest : public ::testing::Test {
 protected:
  // The Parts lambdas read fixture fields at call time, so tests can change current, tokenValid or
  // rootVisible without rebuilding the handler.
  void SetUp() override {
    // Each hook below replaces a real dependency with one that only records to the journal.
    RemoteNotificationHandler::Parts parts;
    parts.store.state = [this] { return current; };
    parts.store.dispatch = [this](const Action& action) { journal.push_back(dispatched(action)); };
    parts.mainQueue = runtime->mainQueue();
    parts.clock = runtime->dateProvider();
    // Each loadStream call is journaled, and its completion is kept in loads so a test can finish
    // the load later.
    parts.loadStream = [this](RealtimeEffects::Done done) {
      journal.emplace_back("loadStream()");
      loads.push_back(std::move(done));
    };
    parts.tokenIsValid = [this] { return tokenValid; };
    parts.rootIsVisible = [this] { return rootVisible; };
    // make subscribes the handler to `states`, which already holds `current`.
    handler = RemoteNotificationHandler::make(std::move(parts), states.publisher());
    // Drains the pass over the initial state; clearing the journal afterwards leaves each test
    // with an empty journal.
    runtime->runUntilIdle();
    journal.clear();
  }

  // Hands `state` to the handler as the store would publish it.
  void deliver(App::State state) {
    // `current` is set before sending, so state() read during the pass agrees with the published
    // value.
    current = std::make_shared<const App::State>(std::move(state));
    states.send(current);
    // Nothing reaches the handler until the manual runtime's queue is drained.
    runtime->runUntilIdle();
  }

  // A manual runtime: work queued on its main queue runs only when the test drains it, and its
  // clock stands still unless driven.
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<const App::State> current = std::make_shared<const App::State>(withStreams());
  platform::Published<std::shared_ptr<const App::State>> states{current};
  std::vector<std::string> journal;
  std::vector<RealtimeEffects::Done> loads;
  bool tokenValid = true;
  bool rootVisible = true;
  CapturedLog log{HalvoranLogLevel::info};
  // Built in SetUp; it stays subscribed to `states` for the fixture's life.
  std::shared_ptr<RemoteNotificationHandler> handler;
};

TEST_F(PushHandlerTest, ReadsOnlyTheLibrarysPayload) {
  struct Case {
    std::string userInfo;
    std::optional<PushPayload> expected;
  };
  // A stream_id survives only as a JSON string; when it is missing, a number or null, it becomes
  // "". An event is required and must be a string, but its name is not checked here. Escapes are
  // decoded, a top-level array is refused, and so are truncated, empty, non-UTF-8 and oversized
  // text.
  const std::vector<Case> cases = {
      {payload("message:new"), PushPayload{"s1", "message:new"}},
      {payload("video:now", ""), PushPayload{"", "video:now"}},
      {payload("labs:new", "42"), PushPayload{"", "labs:new"}},
      {payload("labs:new", "null"), PushPayload{"", "labs:new"}},
      {payload("anything else"), PushPayload{"s1", "anything else"}},
      {R"({"data":{"event":"message:new","stream_id":"\u0073\u0031"}})",
       PushPayload{"s1", "message:new"}},
      {"{}", std::nullopt},
      {R"({"data":"message:new"})", std::nullopt},
      {R"({"data":{"stream_id":"s1"}})", std::nullopt},
      {R"({"data":{"event":7,"stream_id":"s1"}})", std::nullopt},
      {R"({"data":{"event":null}})", std::nullopt},
      {R"([{"data":{"event":"message:new"}}])", std::nullopt},
      {R"({"data":{"event":"message:new")", std::nullopt},
      {"", std::nullopt},
      {"\xff\xfe", std::nullopt},
      {oversized(), std::nullopt},
  };
  for (const auto& c : cases) {
    // The failure message shows at most 80 characters of the input.
    EXPECT_EQ(RemoteNotificationHandler::parse(c.userInfo), c.expected) << c.userInfo.substr(0, 80);
  }
}

// Received in the foreground: hidden only for the open, named stream on a visible screen.
TEST_F(PushHandlerTest, PresentationDecisionAndItsLogLines) {
  struct Case {
    const char* name;
    const char* openStream;  // null: none open
    bool visible;
    std::string userInfo;
    bool presents;
    bool unreadable;
  };
  // The notification is hidden only when the root is visible and the payload's stream id equals
  // the open stream's id. An empty stream id never matches, and an unreadable payload logs
  // kNotFound first and is presented.
  const std::vector<Case> cases = {
      {"open stream, visible", "s1", true, payload("message:new"), false, false},
      {"any event type counts", "s1", true, payload("labs:new"), false, false},
      {"open stream, screen not visible", "s1", false, payload("message:new"), true, false},
      {"another stream open", "s2", true, payload("message:new"), true, false},
      {"no stream open", nullptr, true, payload("message:new"), true, false},
      {"no stream id, none open", nullptr, true, payload("message:new", ""), true, false},
      {"numeric stream id, none open", nullptr, true, payload("message:new", "7"), true, false},
      {"no stream id, one open", "s1", true, payload("message:new", ""), true, false},
      {"empty dictionary", "s1", true, "{}", true, true},
      {"data without event", "s1", true, R"({"data":{"stream_id":"s1"}})", true, true},
      {"not JSON", "s1", true, "stream_id=s1", true, true},
      {"too large", "s1", true, oversized(), true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = withStreams();
    if (c.openStream) open(state, c.openStream);
    // `current` is set without delivery: presentation reads the state through the store when
    // asked, and no pass is needed.
    current = std::make_shared<const App::State>(std::move(state));
    rootVisible = c.visible;
    log.clear();
    platform::UNNotification notification;
    notification.request.content.userInfo = c.userInfo;
    // The notification overload and the raw-text overload must reach the same answer; only the
    // first one's log lines are checked.
    EXPECT_EQ(handler->shouldPresentNotification(notification), c.presents);
    std::vector<std::string> expected;
    if (c.unreadable) expected.emplace_back(kNotFound);
    expected.emplace_back(c.presents ? kPresented : kHidden);
    EXPECT_EQ(plain(log), expected);
    EXPECT_EQ(handler->shouldPresentNotification(std::string_view(c.userInfo)), c.presents);
  }
  // Deciding presentation never dispatches or loads anything.
  EXPECT_TRUE(journal.empty());
}

// Opened by the user: routed as a pending notification by event type, at once.
TEST_F(PushHandlerTest, OpeningDecisionTable) {
  using A = App::Action;
  // Only the default action identifier is routed; dismiss and custom identifiers log
  // kUnknownAction and return false.
  const std::string open = platform::UNNotificationDefaultActionIdentifier;
  struct Case {
    std::string action;
    std::string userInfo;
    bool routed;
    std::vector<std::string> journal;
    std::vector<std::string> logs;
  };
  // Event names match exactly and are case-sensitive, so "message:added" and "MESSAGE:NEW" are not
  // routed. A non-string stream id like "[]" is routed with "".
  const std::vector<Case> cases = {
      {open, payload("message:new"), true, {dispatched(A::messageNotificationPending("s1"))}, {}},
      {open, payload("video:now"), true, {dispatched(A::videoNotificationPending("s1"))}, {}},
      {open, payload("labs:new", ""), true, {dispatched(A::labsNotificationPending(""))}, {}},
      {open,
       payload("in_app_notification", "[]"),
       true,
       {dispatched(A::inAppNotificationPending(""))},
       {}},
      {open, payload("message:added"), false, {}, {}},
      {open, payload("MESSAGE:NEW"), false, {}, {}},
      {open, payload(""), false, {}, {}},
      {platform::UNNotificationDismissActionIdentifier,
       payload("message:new"),
       false,
       {},
       {kUnknownAction}},
      {"reply", payload("message:new"), false, {}, {kUnknownAction}},
      // A payload that is not the library's is refused without a word.
      {open, "{}", false, {}, {}},
      {open, R"({"data":{"event":["message:new"]}})", false, {}, {}},
      {open, oversized(), false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action + " " + c.userInfo.substr(0, 80));
    journal.clear();
    log.clear();
    platform::UNNotificationResponse response;
    response.actionIdentifier = c.action;
    response.notification.request.content.userInfo = c.userInfo;
    // The return value says whether a pending action was dispatched; routing is synchronous, so
    // the journal is checked without draining.
    EXPECT_EQ(handler->didReceiveNotification(response), c.routed);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(plain(log), c.logs);
  }
}

// One delivered state whose every watched field is new: the pass runs once per field, and acts on
// each entry at most once.
TEST_F(PushHandlerTest, PendingPassDecisionTable) {
  using A = App::Action;
  using E = EventStream::Action;
  // The manual clock does not move during the test, so an entry's age is exact. A video 120 s old
  // is acted on, while one 120 s and 1 ms old is dropped.
  const auto now = runtime->dateProvider()->now();
  const auto pending = [](std::string id, platform::Date at) {
    return App::State::PendingNotification(PendingRemoteNotification{std::move(id), at});
  };
  const auto opening = [](const std::string& id) {
    return "Setting active stream ID to " + id + " from push notification";
  };
  const auto starting = [](const std::string& id) {
    return "Setting active stream ID to " + id + " and starting video from push notification";
  };
  struct Case {
    const char* name;
    std::function<void(App::State&)> setUp;
    bool tokenValid;
    std::vector<std::string> journal;
    std::vector<std::string> logs;
  };
  // Message entries open their stream and clear the entry at once. Video entries open the stream
  // only if it is not already open, then load; labs and in-app entries navigate, then clear.
  // Nothing happens while inactive or with an invalid token.
  const std::vector<Case> cases = {
      {"message for a known stream",
       [&](App::State& s) { s.pendingMessageNotification = pending("s1", now); },
       true,
       {dispatched(E::setActiveStream("s1")), dispatched(A::messageNotificationPending({}))},
       {opening("s1")}},
      {"message for a dependent's stream",
       [&](App::State& s) { s.pendingMessageNotification = pending("d1", now); },
       true,
       {dispatched(E::setActiveStream("d1")), dispatched(A::messageNotificationPending({}))},
       {opening("d1")}},
      {"message for a stream not loaded",
       [&](App::State& s) { s.pendingMessageNotification = pending("s9", now); },
       true,
       {},
       {}},
      {"application inactive",
       [&](App::State& s) {
         s.pendingMessageNotification = pending("s1", now);
         s.pendingLabsNotification = pending("", now);
         s.appActiveState = Version(App::AppActiveState::inactive);
       },
       true,
       {},
       {}},
      {"token not valid",
       [&](App::State& s) { s.pendingMessageNotification = pending("s1", now); },
       false,
       {},
       {}},
      {"video at exactly the age limit",
       [&](App::State& s) { s.pendingVideoNotification = pending("s2", now - seconds(120)); },
       true,
       {dispatched(E::setActiveStream("s2")), "loadStream()"},
       {starting("s2")}},
      {"video just older than the limit",
       [&](App::State& s) {
         s.pendingVideoNotification = pending("s2", now - seconds(120) - milliseconds(1));
       },
       true,
       {},
       {}},
      {"video for the open stream",
       [&](App::State& s) {
         open(s, "s1");
         s.pendingVideoNotification = pending("s1", now);
       },
       true,
       {"loadStream()"},
       {starting("s1")}},
      {"video for a stream not loaded",
       [&](App::State& s) { s.pendingVideoNotification = pending("x", now); },
       true,
       {},
       {}},
      {"labs and in-app without stream ids",
       [&](App::State& s) {
         s.pendingLabsNotification = pending("", now);
         s.pendingInAppNotification = pending("", now);
       },
       true,
       {dispatched(A::navigateToLabsNext(true)), dispatched(A::labsNotificationPending({})),
        dispatched(A::navigateToNotificationCenterNext(true)),
        dispatched(A::inAppNotificationPending({}))},
       {}},
      {"all four kinds, in order",
       [&](App::State& s) {
         s.pendingMessageNotification = pending("s1", now);
         s.pendingVideoNotification = pending("s2", now);
         s.pendingLabsNotification = pending("", now);
         s.pendingInAppNotification = pending("", now);
       },
       true,
       {dispatched(E::setActiveStream("s1")), dispatched(A::messageNotificationPending({})),
        dispatched(E::setActiveStream("s2")), "loadStream()",
        dispatched(A::navigateToLabsNext(true)), dispatched(A::labsNotificationPending({})),
        dispatched(A::navigateToNotificationCenterNext(true)),
        dispatched(A::inAppNotificationPending({}))},
       {opening("s1"), starting("s2")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh handler per case, never subscribed, so handle() runs exactly one pass and nothing is
    // remembered from another case. Its loadStream drops the completion, so a video entry is never
    // cleared here.
    auto fresh = std::make_shared<RemoteNotificationHandler>(RemoteNotificationHandler::Parts{
        {[this] { return current; }, [this](const Action& a) { journal.push_back(dispatched(a)); }},
        runtime->mainQueue(),
        runtime->dateProvider(),
        [this](RealtimeEffects::Done) { journal.emplace_back("loadStream()"); },
        [&c] { return c.tokenValid; },
        [] { return true; }});
    App::State state = withStreams();
    c.setUp(state);
    journal.clear();
    log.clear();
    // The pass is run directly with the case's state, with no publisher or queue involved.
    fresh->handle(state);
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(plain(log), c.logs);
  }
}

// An entry waits until the pass can act on it, is acted on once, and a newer one replaces it.
TEST_F(PushHandlerTest, PendingEntryWaitsThenIsActedOnOnce) {
  auto state = withStreams();
  // Inactive, so the first pass must leave the entry waiting rather than drop it.
  state.appActiveState = Version(App::AppActiveState::inactive);
  state.pendingMessageNotification =
      Version(std::optional(PendingRemoteNotification{"s1", runtime->dateProvider()->now()}));
  deliver(state);
  EXPECT_TRUE(journal.empty()) << "inactive: the entry waits";

  state.appActiveState = Version(App::AppActiveState::active);
  // The same entry, now active, is acted on in this delivery.
  deliver(state);
  const std::vector<std::string> opened = {
      dispatched(EventStream::Action::setActiveStream("s1")),
      dispatched(App::Action::messageNotificationPending(std::nullopt))};
  EXPECT_EQ(journal, opened);
  EXPECT_EQ(plain(log),
            std::vector<std::string>{"Setting active stream ID to s1 from push notification"});

  // Passes that run again before the clearing action is reduced leave the entry alone.
  state.appActiveState = Version(App::AppActiveState::active);
  // Re-wrapping the user makes a new version, which triggers another pass. The journaling dispatch
  // never clears the pending entry, so the handler alone must avoid acting on it twice.
  state.currentUser = Version(state.currentUser.value());
  deliver(state);
  EXPECT_EQ(journal, opened);

  // A newer notification of the same kind is acted on.
  journal.clear();
  // A new Version of the field counts as a new entry even though the fixture never cleared the old
  // one.
  state.pendingMessageNotification =
      Version(std::optional(PendingRemoteNotification{"s2", runtime->dateProvider()->now()}));
  deliver(state);
  EXPECT_EQ(journal.front(), dispatched(EventStream::Action::setActiveStream("s2")));
}

// The video entry is cleared once the stream has loaded, and only one load runs meanwhile.
TEST_F(PushHandlerTest, VideoEntryClearedAfterItsOneLoad) {
  auto state = withStreams();
  state.pendingVideoNotification =
      Version(std::optional(PendingRemoteNotification{"s1", runtime->dateProvider()->now()}));
  deliver(state);
  // A fresh version of the stream models triggers a second pass while the first load is still
  // outstanding.
  state.models.edit().streamViewModels = Version(state.models->streamViewModels.value());
  deliver(state);
  // Only one load may be started for the entry, however many passes run before it finishes.
  ASSERT_EQ(loads.size(), 1U);
  EXPECT_EQ(journal, (std::vector<std::string>{
                         dispatched(EventStream::Action::setActiveStream("s1")), "loadStream()"}));
  // Finishing the load is what dispatches the clearing action.
  loads.front()();
  EXPECT_EQ(journal.back(), dispatched(App::Action::videoNotificationPending(std::nullopt)));
}

// A notification that launched the application is routed once per version of the options.
TEST_F(PushHandlerTest, LaunchOptionsTable) {
  // Only the value under this key is read, and only when it is a string holding the library's
  // payload.
  const std::string key = platform::UIApplicationLaunchOptionsRemoteNotificationKey;
  struct Case {
    const char* name;
    std::optional<App::LaunchOptions> options;
    std::vector<std::string> journal;
    std::vector<std::string> logs;
  };
  const std::vector<Case> cases = {
      {"a tapped message",
       App::LaunchOptions{{key, payload("message:new")}},
       {dispatched(App::Action::messageNotificationPending("s1"))},
       {}},
      {"none", std::nullopt, {}, {}},
      {"empty", App::LaunchOptions{}, {}, {}},
      {"other options only", App::LaunchOptions{{"url", std::string("x")}}, {}, {}},
      {"not a payload text", App::LaunchOptions{{key, 42}}, {}, {}},
      {"not the library's payload", App::LaunchOptions{{key, std::string("{}")}}, {}, {}},
      {"an event not routed", App::LaunchOptions{{key, payload("message:added")}}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = withStreams();
    // Inactive does not stop launch routing: the tapped message is still made pending.
    state.appActiveState = Version(App::AppActiveState::inactive);
    state.launchOptions = Version(c.options);
    journal.clear();
    log.clear();
    deliver(state);
    deliver(state);  // the same version again: nothing more
    EXPECT_EQ(journal, c.journal);
    EXPECT_EQ(plain(log), c.logs);
  }
}

// Through the main store: the tap becomes pending, the pass opens the stream and clears it.
TEST(PushHandlerStoreTest, TappedMessageOpensItsStreamThroughTheStore) {
  const auto runtime = platform::Runtime::makeManual();
  // Real reducers, so each dispatch changes the store's state and is published back to the
  // handler.
  const auto store =
      std::make_shared<AppStore>(makeMainReducers(runtime->dateProvider()), withStreams(),
                                 "push.test", std::vector<MiddlewarePtr>{}, false, runtime);
  RemoteNotificationHandler::Parts parts;
  parts.store = {[store] { return store->state(); }, [store](Action a) { store->dispatch(a); }};
  parts.mainQueue = runtime->mainQueue();
  parts.clock = runtime->dateProvider();
  // The load completes at once, so a video entry would clear in the same pass.
  parts.loadStream = [](RealtimeEffects::Done done) { done(); };
  parts.tokenIsValid = [] { return true; };
  parts.rootIsVisible = [] { return true; };
  const auto handler = RemoteNotificationHandler::make(std::move(parts), store->publisher());
  runtime->runUntilIdle();

  // The raw-text overload routes like a tap on the default action; "d1" is the dependent's stream.
  EXPECT_TRUE(handler->didReceiveNotification(payload("message:new", R"("d1")")));
  // Draining lets the reducer apply the pending action and the pass open "d1" and clear the entry.
  runtime->runUntilIdle();
  const auto state = store->state();
  ASSERT_TRUE(state->activeStream->stream.value());
  EXPECT_EQ(state->activeStream->stream.value()->id, "d1");
  EXPECT_FALSE(state->pendingMessageNotification.value());
  // With "d1" open and the root visible, the same payload is now hidden, while a payload without a
  // stream id is still presented.
  EXPECT_FALSE(handler->shouldPresentNotification(payload("message:new", R"("d1")")));
  EXPECT_TRUE(handler->shouldPresentNotification(payload("message:new", "")));
}

}  // namespace remote_notification_handler_test
}  // namespace
}  // namespace halvoran::test_support
