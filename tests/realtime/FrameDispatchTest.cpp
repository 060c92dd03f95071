/*
 * Table-driven tests feed raw WebSocket frame text to a WebSocketPayloadHandler. The handler is
 * built over a journaled store, in which a patient usually has stream "s1" open, and over
 * RecordingEffects that write to the same journal. After each frame the manual runtime is drained.
 * Then the journal (dispatched actions and effect calls, in order) and the captured error log
 * lines are compared with the expected lists. The helpers below build expected journal entries in
 * the same "dispatch " plus description form the journal records for dispatched actions.
 */
#include <gtest/gtest.h>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "platform/dispatch/Runtime.h"
#include "realtime/WebSocketPayloadHandler.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/realtime/RecordingEffects.h"
#include "support/state/StateFixtures.h"

namespace halvoran::test_support {
namespace {

std::string dispatched(const Action& action) {
  return "dispatch " + action.description();
}
// For example, deleted(7) is the entry for eventDeletedBy(7), which a provider-delete frame
// carrying message_id 7 must yield.
std::string deleted(std::int64_t id) {
  return dispatched(EventStream::Action::eventDeletedBy(id));
}
// The expected typing action always carries a one-name list, matching a frame's single "name"
// field.
std::string typing(const char* stream, const char* name, bool on) {
  return dispatched(EventStream::Action::participantsTyping(stream, {name}, on));
}
// The view-state update a message:added frame dispatches for its channel's stream, whether or not
// that stream is open.
std::string received(const char* stream) {
  return dispatched(EventStream::Action::streamViewStateUpdated(
      stream, EventStream::StreamViewStateUpdate::messageReceived(true)));
}

// The patient has stream "s1" (plan 9) open.
std::shared_ptr<const App::State> openStream(const char* streamId = "s1") {
  auto state = std::make_shared<App::State>(signedIn(makePatient(1)));
  // A null id leaves the patient signed in with no active stream, so no channel suffix or plan id
  // can match an open stream.
  if (streamId) {
    auto stream = std::make_shared<MembershipStream>(*makeStream(streamId, 1));
    // Plan 9 is the only plan_id for which a "plan:started" frame triggers a reload; the cases use
    // 8 as the non-matching id.
    stream->plan.id = 9;
    state->activeStream.edit().stream = Version<EventStream::State::StreamPtr>(std::move(stream));
  }
  return state;
}

// An error line as the logger writes it.
std::string errorLine(const std::string& text) {
  return "\U0001F539" + text + "\U0001F539";
}

// journal holds the expected entries in order, and logs holds the expected error texts without
// their markers; the test wraps them with errorLine before comparing.
struct Case {
  const char* name;
  std::string frame;
  std::vector<std::string> journal;
  std::vector<std::string> logs;
};

// data is spliced in unquoted, so it may be any JSON text, including wrongly typed fields.
// frame("video:now", "{}") yields
// {"channel":"halvoran:pubsub:stream:s1","event":"video:now","data":{}}.
std::string frame(const std::string& event, const std::string& data,
                  const std::string& channel = "halvoran:pubsub:stream:s1") {
  return R"({"channel":")" + channel + R"(","event":")" + event + R"(","data":)" + data + "}";
}

std::vector<Case> cases() {
  // rte must equal the error a "benefits:rte-failure" frame dispatches: a fixed title, with the
  // message taken from the payload's error_message.
  CError rte;
  rte.title = "Oops, something went wrong";
  rte.message = "Coverage check failed";
  core::UnreadCounts counts{{"1", 2}, {"5", 0}};
  // Every field type is checked strictly: a quoted id, status or count yields no journal entry,
  // only a log line. Event names match case-sensitively ("Message:Added" is unknown).
  // "plan:started" matches by plan id even on channel "x". A provider delete with an id journals
  // the deletion twice. A count of 4294967296 must survive unchanged, so counts are not held in 32
  // bits.
  return {
      {"message added on the open stream",
       frame("message:added", R"({"message_id":42})"),
       {"fetchEvents()", received("s1"), "fetchStreamEvent(42)"},
       {}},
      {"message added elsewhere",
       frame("message:added", R"({"message_id":42})", "halvoran:pubsub:stream:s2"),
       {"fetchEvents()", received("s2")},
       {}},
      {"message added without id",
       frame("message:added", R"({"message_id":"42"})"),
       {},
       {"message_id not present in payload"}},
      {"provider deleted with id",
       frame("encounter:updated",
             R"({"meta":{"action":"provider delete message","message_id":7}})"),
       {deleted(7), deleted(7)},
       {}},
      {"provider deleted without id",
       frame("encounter:updated", R"({"meta":{"action":"provider delete message"}})"),
       {},
       {}},
      {"other action with id",
       frame("encounter:updated",
             R"({"encounter_id":"e1","meta":{"action":"closed","message_id":7}})"),
       {"fetchEvents()", "fetchEncounter(e1)", "fetchActiveStream()", deleted(7)},
       {}},
      {"plain update",
       frame("encounter:updated", R"({"encounter_id":"e1"})"),
       {"fetchEvents()", "fetchEncounter(e1)", "fetchActiveStream()"},
       {}},
      {"update with numeric encounter id",
       frame("encounter:updated", R"({"encounter_id":5})"),
       {},
       {"encounter_id not present in payload"}},
      {"destroyed",
       frame("encounter:destroyed", R"({"encounter_id":"e1"})"),
       {"fetchEvents()", "fetchActiveStream()",
        "fetchEncounterForChannel(e1, halvoran:pubsub:stream:s1)"},
       {}},
      {"destroyed without id",
       frame("encounter:destroyed", "{}"),
       {},
       {"encounter_id not present in payload"}},
      {"typing stops",
       frame("message:typing", R"({"name":"Dr A","status":false})"),
       {typing("s1", "Dr A", false)},
       {}},
      {"typing elsewhere",
       frame("message:typing", R"({"name":"Dr A","status":true})", "pubsub:s1"),
       {},
       {}},
      {"typing status as text",
       frame("message:typing", R"({"name":"Dr A","status":"true"})"),
       {},
       {"name or status not present in payload"}},
      {"video now", frame("video:now", "{}"), {"loadStream()"}, {}},
      {"benefits on the open stream", frame("benefits:updated", "{}"), {"fetchActiveStream()"}, {}},
      {"benefits elsewhere", frame("benefits:updated", "{}", "halvoran:pubsub:stream:s2"), {}, {}},
      {"benefits check failure",
       frame("benefits:rte-failure", R"({"error_message":"Coverage check failed"})"),
       {dispatched(App::Action::error(rte)), "fetchActiveStream()"},
       {}},
      {"benefits failure without text",
       frame("benefits:rte-failure", "{}"),
       {},
       {"error_message not present in payload"}},
      {"plan of the open stream",
       frame("plan:started", R"({"plan_id":9})", "x"),
       {"fetchActiveStream()"},
       {}},
      {"another plan", frame("plan:started", R"({"plan_id":8})"), {}, {}},
      {"plan without id",
       frame("plan:started", R"({"plan_id":"9"})"),
       {},
       {"plan_id not present in plan channel payload"}},
      {"counts",
       frame("in_app_notification", R"({"counts":{"1":2,"5":0}})"),
       {dispatched(App::Action::updateNotificationCount(counts))},
       {}},
      {"counts beyond 32 bits",
       frame("in_app_notification", R"({"counts":{"1":4294967296}})"),
       {dispatched(App::Action::updateNotificationCount({{"1", 4294967296}}))},
       {}},
      {"counts with a text",
       frame("in_app_notification", R"({"counts":{"1":2,"5":"0"}})"),
       {},
       {"notification count not present in payload or malformed"}},
      {"unknown event",
       frame("Message:Added", "{}"),
       {},
       {"Could not handle unknown web socket event:"}},
      {"array", "[1]", {}, {"Could not parse WebSocket payload into JSON."}},
      {"no data",
       R"({"channel":"c","event":"video:now"})",
       {},
       {"Could not parse WebSocket payload into WebSocketPayload."}},
      {"not utf-8",
       "{\"channel\":\"\xff\"}",
       {},
       {"Could not convert WebSocket payload to utf8 data."}},
  };
}

// Each case gets its own log capture, journal and handler, so entries cannot leak between cases;
// only the manual runtime is shared.
TEST(FrameDispatchTest, EachFrameYieldsExactlyItsActionsReloadsAndLogLines) {
  auto runtime = platform::Runtime::makeManual();
  for (const auto& c : cases()) {
    // Captures at info level, so debug lines, such as the video notices checked below, never
    // appear in these comparisons.
    const CapturedLog log(HalvoranLogLevel::info);
    auto journal = std::make_shared<RealtimeJournal>();
    auto handler = std::make_shared<WebSocketPayloadHandler>(
        journalStore(journal, openStream()), std::make_shared<RecordingEffects>(journal),
        runtime->mainQueue());
    handler->handle(c.frame);
    // Drains the main queue, so any work handle posted there has run and journaled before the
    // entries are read.
    runtime->runUntilIdle();
    EXPECT_EQ(journal->entries(), c.journal) << c.name;
    std::vector<std::string> lines;
    for (const auto& text : c.logs) lines.push_back(errorLine(text));
    EXPECT_EQ(log.messages(), lines) << c.name;
  }
}

// A video notice loads the stream only when the channel's stream id equals the open stream's id
// and the conversation is not in front. In front, nothing loads and nothing is logged; on a
// mismatch a debug line names the channel's stream id, even an empty one.
TEST(FrameDispatchTest, AVideoNoticeLoadsOnlyTheOpenStreamItNames) {
  struct VideoCase {
    const char* name;
    const char* open;
    std::string channel;
    std::vector<std::string> journal;
    std::vector<std::string> debugLines;
    bool conversationInFront = false;
  };
  const VideoCase videoCases[] = {
      {"the open stream", "s1", "halvoran:pubsub:stream:s1", {"loadStream()"}, {}},
      {"the open stream in front", "s1", "halvoran:pubsub:stream:s1", {}, {}, true},
      {"another stream",
       "s1",
       "halvoran:pubsub:stream:s2",
       {},
       {"video:now for stream s2, not open"}},
      {"none open",
       nullptr,
       "halvoran:pubsub:stream:s1",
       {},
       {"video:now for stream s1, not open"}},
      {"none open, none named",
       nullptr,
       "halvoran:pubsub:stream:",
       {},
       {"video:now for stream , not open"}},
  };
  auto runtime = platform::Runtime::makeManual();
  for (const auto& c : videoCases) {
    SCOPED_TRACE(c.name);
    // Debug level is needed here because the mismatch lines are debug lines.
    const CapturedLog log(HalvoranLogLevel::debug);
    auto journal = std::make_shared<RealtimeJournal>();
    auto effects = std::make_shared<RecordingEffects>(journal);
    // RecordingEffects reports this flag as the conversation being in front; true suppresses the
    // load.
    effects->inFront = c.conversationInFront;
    auto handler = std::make_shared<WebSocketPayloadHandler>(
        journalStore(journal, openStream(c.open)), effects, runtime->mainQueue());
    handler->handle(frame("video:now", "{}", c.channel));
    runtime->runUntilIdle();
    EXPECT_EQ(journal->entries(), c.journal);
    std::vector<std::string> lines;
    for (const auto& text : c.debugLines) lines.push_back(errorLine(text));
    // Only debug-severity lines are compared, so info or error lines from the same frame do not
    // disturb the expected list.
    EXPECT_EQ(log.messages(platform::LogSeverity::debug), lines);
  }
}

// One handler with no stream open takes several frames in turn. The journal and log are checked
// only at the end, so each quiet frame must add nothing.
TEST(FrameDispatchTest, ReaderErrorsAndConditionsThatEndQuietly) {
  auto runtime = platform::Runtime::makeManual();
  const CapturedLog log(HalvoranLogLevel::info);
  auto journal = std::make_shared<RealtimeJournal>();
  auto effects = std::make_shared<RecordingEffects>(journal);
  auto handler = std::make_shared<WebSocketPayloadHandler>(
      journalStore(journal, openStream(nullptr)), effects, runtime->mainQueue());
  handler->handle("42");  // a bare number is not a document here
  ASSERT_EQ(log.messages().size(), 1u) << log.messages()[0];
  // Checks only that the line starts with the first 40 bytes of the wrapped prefix, because the
  // decoder's own error text follows it.
  EXPECT_EQ(
      log.messages()[0].rfind(errorLine("Failed to decode WebSocket payload: ").substr(0, 40), 0),
      0u);
  // With no stream open only the empty stream id matches, and no plan matches.
  handler->handle(
      frame("message:typing", R"({"name":"A","status":true})", "halvoran:pubsub:stream:"));
  // Plan 9 is the fixture's plan only when a stream is open; with none, no reload is made.
  handler->handle(frame("plan:started", R"({"plan_id":9})"));
  // With no stream open a video notice loads nothing.
  effects->inFront = true;
  handler->handle(frame("video:now", "{}"));
  runtime->runUntilIdle();
  // Only the typing frame on the empty-suffix channel matched, giving a typing action for stream
  // id "".
  EXPECT_EQ(journal->entries(), (std::vector<std::string>{typing("", "A", true)}));
  // The decode failure stays the only info-level line; the quiet frames log nothing at that level.
  EXPECT_EQ(log.messages().size(), 1u);
}

}  // namespace
}  // namespace halvoran::test_support
