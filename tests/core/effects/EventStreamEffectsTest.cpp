/*
 * Drives the stream effects (loading pages of events, fetching one announced message, answering
 * survey questions, sending text and pictures, publishing typing and placing a local event)
 * against a scripted session. Most tests hand check a list of cases and a lambda that builds the
 * start state. Each case gives a name, an answer, the effect, the expected method, path and body,
 * the actions dispatched in order, the side calls and sometimes a result. The other tests call
 * reset, script, run or runUntilIdle themselves, then read state(), actions() and the session's
 * requests. The usual start is signedInWithStream: the open stream s-1 with patient 1 signed in.
 */
#include "EffectsFixture.h"
#include "core/effects/EventStreamEffects.h"
#include "core/session/RealtimeConnection.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/StreamEvent.h"
#include "platform/foundation/LocalizedText.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "support/core/CapturedLog.h"
#include "support/model/Fixtures.h"
#include "support/net/PythonPeer.h"
#include "support/state/StateFixtures.h"

namespace halvoran::testing_effects {
namespace {

namespace bj = boost::json;
using testing_net::httpAnswer;
using Done = std::function<void()>;

// Builds a one-event page in the service's shape; links.next is 2 when more is true and null
// otherwise, and page(true) is what keeps allLoaded false after an older page loads.
std::string page(bool more) {
  const auto event = bj::parse(fixtures::kEvent);
  bj::object links{{"next", more ? bj::value(2) : bj::value(nullptr)}};
  return bj::serialize(bj::object{{"data", bj::array{event}}, {"links", links}});
}

class EventStreamEffectsTest : public EffectsTest {
 protected:
  // Starts from the fixture's open stream s-1 and signs patient 1 in, since sending, announcing
  // and answering surveys all refuse without a current user.
  App::State signedInWithStream() const {
    auto state = withOpenStream();
    state.currentUser = Version(test_support::makePatient(1));
    return state;
  }
};

// A first page asks for 100 events and dispatches makeRequest, cacheStream and serverLoadedEvents,
// even when the answer has no data array. An older page asks for 50 and is not cached. A failed
// first page ends in error then didFailLoading.
TEST_F(EventStreamEffectsTest, LoadersSendTheirPagesAndDispatchInOrder) {
  const auto events = [this](Done done) { core::fetchEvents(*container_, ports_, done); };
  const auto older = [this](Done done) { core::fetchOlderEvents(*container_, ports_, done); };
  const auto stream = [this](Done done) { core::fetchActiveStream(*container_, ports_, done); };
  const std::vector<std::string> loaded = {"EventStream.Action.makeRequest",
                                           "Cache.Action.cacheStream",
                                           "EventStream.Action.serverLoadedEvents"};
  check(
      {
          {"first page",
           httpAnswer(200, page(true)),
           events,
           "GET",
           "streams/s-1/messages?limit=100",
           "",
           loaded,
           {}},
          {"an answer without events is an empty page",
           httpAnswer(200, R"({"links":{}})"),
           events,
           "GET",
           "streams/s-1/messages?limit=100",
           "",
           loaded,
           {}},
          {"first page fails",
           httpAnswer(500),
           events,
           "GET",
           "streams/s-1/messages?limit=100",
           "",
           {"EventStream.Action.makeRequest", "error", "EventStream.Action.didFailLoading"},
           {}},
          {"older page without events loaded",
           httpAnswer(200, page(false)),
           older,
           "GET",
           "streams/s-1/messages?limit=50",
           "",
           {"EventStream.Action.makeRequest", "EventStream.Action.serverLoadedEvents"},
           {}},
          {"stream",
           httpAnswer(200, std::string(fixtures::kStream)),
           stream,
           "GET",
           "streams/s-1",
           "",
           {"EventStream.Action.updateStream", "updateStreamViewModels"},
           {}},
      },
      [this] { return signedInWithStream(); });
}

TEST_F(EventStreamEffectsTest, OlderPagesStartBeforeTheOldestLoadedEvent) {
  const auto older = [this](Done done) { core::fetchOlderEvents(*container_, ports_, done); };
  // The rows as shown, newest first, by id (0: a message on its way, shown where it was sent).
  const auto loadedIds = [this](std::vector<std::int64_t> ids) {
    // Builds the event list newest first from bare ids, each event otherwise default, as the rows
    // the older-page loader reads its max_id from.
    auto state = signedInWithStream();
    EventStream::State::EventList events;
    for (const auto id : ids) {
      auto event = std::make_shared<StreamEvent>();
      event->id = id;
      events.push_back(std::move(event));
    }
    state.activeStream.edit().events = Version(std::move(events));
    return state;
  };
  // Two-row list for the guard cases; it is only used in the second loop, because inside the first
  // loop the name loaded is bound to each row's id list and not to this lambda.
  const auto loaded = [&](std::int64_t newest, std::int64_t oldest) {
    return loadedIds({newest, oldest});
  };
  // Ids of 0 are skipped and max_id takes the oldest non-zero id, so {9, 3}, {9, 3, 0} and {9, 0,
  // 3} all ask for max_id=3, while a list holding only 0 sends no max_id at all.
  const std::vector<std::pair<std::vector<std::int64_t>, std::string>> pages = {
      {{9, 3}, "streams/s-1/messages?limit=50&max_id=3"},
      // Sent before the first page came, so it sorts below the page it was sent beside.
      {{9, 3, 0}, "streams/s-1/messages?limit=50&max_id=3"},
      {{9, 0, 3}, "streams/s-1/messages?limit=50&max_id=3"},
      {{0}, "streams/s-1/messages?limit=50"},
  };
  for (const auto& [loaded, path] : pages) {
    const auto& ids = loaded;  // a plain reference: lambdas capture no structured binding in C++20
    check({{"max_id names the oldest the service gave",
            httpAnswer(200, page(true)),
            older,
            "GET",
            path,
            "",
            {"EventStream.Action.makeRequest", "EventStream.Action.serverLoadedEvents"},
            {}}},
          [&] { return loadedIds(ids); });
    // page(true) carries a next link, so the stream must not be marked fully loaded.
    EXPECT_FALSE(state().activeStream->allLoaded) << "a page with a next page";
  }
  // Either guard stops fetchOlderEvents before it sends or dispatches anything: a page already
  // being fetched, or allLoaded already set.
  for (const auto& [name, edit] :
       std::vector<std::pair<std::string, std::function<void(App::State&)>>>{
           {"while a page loads",
            [](App::State& s) { s.activeStream.edit().fetchingEvents = Version(true); }},
           {"once all is loaded", [](App::State& s) { s.activeStream.edit().allLoaded = true; }}}) {
    SCOPED_TRACE(name);
    auto start = loaded(9, 3);
    edit(start);
    reset(start);
    run(older);
    EXPECT_TRUE(session_->requests().empty());
    EXPECT_TRUE(actions().empty());
  }
}

TEST_F(EventStreamEffectsTest, AnnouncedMessagesAreFetchedOnceAndReadOut) {
  const auto fetch = [this](Done done) { core::fetchStreamEvent(*container_, ports_, 42, done); };
  const std::vector<std::string> added = {"EventStream.Action.participantsTyping",
                                          "EventStream.Action.eventCreated"};
  // Every successful fetch dispatches participantsTyping then eventCreated; only the announced
  // text, a side call, changes with who is signed in.
  const auto fetched = [&](std::string name, std::vector<std::string> calls) {
    return EffectCase{std::move(name), httpAnswer(200, std::string(fixtures::kEvent)),
                      fetch,           "GET",
                      "messages/42",   "",
                      added,           std::move(calls)};
  };
  check({fetched("a provider's message", {"announce:Dr Who said Hello"}),
         {"fails", httpAnswer(404), fetch, "GET", "messages/42", "", {"error"}, {}}},
        [this] { return signedInWithStream(); });
  // With patient 12 signed in, the same fixture message is read out as the user's own.
  check({fetched("my own message", {"announce:You said Hello"})}, [this] {
    auto state = withOpenStream();
    state.currentUser = Version(test_support::makePatient(12));
    return state;
  });
  // Without a current user the event is still added, but nothing is read out.
  check({fetched("nobody signed in: added, not announced", {})},
        [this] { return withOpenStream(); });
  // A translation puts the two values in its own order.
  platform::StringTables::clear();
  platform::StringTables::add(
      "Localizable", {{"EventStreamStrings_messageAccessibilityAnnouncement", "«%2$@», %1$@"}});
  check({fetched("a translation that orders its values", {"announce:«Hello», Dr Who"})},
        [this] { return signedInWithStream(); });
  // Clearing again keeps the translation from reaching later tests.
  platform::StringTables::clear();
  // Once the message has arrived, no participant is left marked active in the stream.
  EXPECT_TRUE(state().activeStream->activeParticipants->empty());
  // Known already: no request at all.
  reset(state());
  run(fetch);
  EXPECT_TRUE(session_->requests().empty());
  EXPECT_TRUE(actions().empty());
}

// Each question type takes one JSON kind: star a number, binary a bool, select and text a string.
// The answer goes as {"q": value} in a PATCH to the stream's surveys, and the callback's bool
// becomes taken or lost.
TEST_F(EventStreamEffectsTest, SurveyAnswersTravelInTheirQuestionsType) {
  using Q = MembershipStream::PatientSatSurveyQuestionType;
  const auto answer = [this](Q type, bj::value value) {
    return [this, type, value](Done done) {
      core::updatePatientSatSurvey(*container_, ports_, type, "q", value, [this, done](bool t) {
        result_ = t ? "taken" : "lost";
        done();
      });
    };
  };
  const std::vector<std::string> updated = {"EventStream.Action.updateStream",
                                            "updateStreamViewModels"};
  const auto ok = [] { return httpAnswer(200, std::string(fixtures::kStream)); };
  check({{"star",
          ok(),
          answer(Q::star, 4),
          "PATCH",
          "streams/s-1/surveys",
          R"({"q":4})",
          updated,
          {},
          "taken"},
         {"binary",
          ok(),
          answer(Q::binary, true),
          "PATCH",
          "streams/s-1/surveys",
          R"({"q":true})",
          updated,
          {},
          "taken"},
         {"select",
          ok(),
          answer(Q::select, "b"),
          "PATCH",
          "streams/s-1/surveys",
          R"({"q":"b"})",
          updated,
          {},
          "taken"},
         {"text",
          ok(),
          answer(Q::text, "fine"),
          "PATCH",
          "streams/s-1/surveys",
          R"({"q":"fine"})",
          updated,
          {},
          "taken"},
         {"the service refuses",
          httpAnswer(422),
          answer(Q::text, "fine"),
          "PATCH",
          "streams/s-1/surveys",
          R"({"q":"fine"})",
          {"error"},
          {},
          "lost"}},
        [this] { return signedInWithStream(); });
  // A value of the wrong kind, such as star with the string "4" or text with false, is refused
  // before any request is made and reports lost.
  for (const auto& [type, value] : std::vector<std::pair<Q, bj::value>>{
           {Q::star, "4"}, {Q::binary, 1}, {Q::select, 2}, {Q::text, false}}) {
    reset(signedInWithStream());
    run(answer(type, value));
    EXPECT_EQ(result_, "lost") << bj::serialize(value);
    EXPECT_TRUE(session_->requests().empty());
  }
}

// The local copy is dispatched by eventCreated before the request. On success the server's copy
// follows as a second eventCreated; on failure, error and eventDeleted take the local one out and
// the callback gets false.
TEST_F(EventStreamEffectsTest, SendingShowsTheLocalEventThenTheServersOrRemovesIt) {
  const auto send = [this](Done done) {
    core::sendMessage(*container_, ports_, "hello", StreamEvent::empty(), [this, done](bool sent) {
      result_ = sent ? "sent" : "kept";
      done();
    });
  };
  const auto body = R"({"body":"hello","message_type":"Message"})";
  check(
      {
          {"sent",
           httpAnswer(201, std::string(fixtures::kEvent)),
           send,
           "POST",
           "streams/s-1/messages",
           body,
           {"EventStream.Action.eventCreated", "EventStream.Action.eventCreated"},
           {},
           "sent"},
          {"failed",
           httpAnswer(500),
           send,
           "POST",
           "streams/s-1/messages",
           body,
           {"EventStream.Action.eventCreated", "error", "EventStream.Action.eventDeleted"},
           {},
           "kept"},
      },
      [this] { return signedInWithStream(); });
  // The failed case runs last, so the store it leaves must hold no event at all.
  EXPECT_TRUE(state().activeStream->events->empty()) << "the failed send's local event is gone";
}

// The service's copy of an uploaded picture, with its renditions' urls.
std::string pictureEvent() {
  // Adds stream_id s-1 and an image attachment, with its url, to the fixture event.
  auto event = bj::parse(fixtures::kEvent).as_object();
  event["stream_id"] = "s-1";
  event["attachment"] = bj::object{{"size", 4}, {"type", "image/jpeg"}, {"url", "https://img/42"}};
  return bj::serialize(event);
}

// Null when the event's metadata holds any alternative other than ImageAttachmentContent, or when
// that content's attachment pointer is null.
const ImageAttachment* attachmentOf(const StreamEvent& event) {
  const auto* content = std::get_if<ImageAttachmentContent>(&event.metadata);
  return content ? content->attachment.get() : nullptr;
}

TEST_F(EventStreamEffectsTest, PicturesShowAtOnceAndTheServersCopyKeepsThePickedImage) {
  // Fails the test at once when Python cannot be found, since the multipart checks below rely on
  // the Python peer.
  ASSERT_TRUE(testing_net::pythonAvailable());
  // A 2 by 2 bitmap at 4 bytes a pixel takes 16 bytes, every one set to 200; this same image must
  // come back inside the server's copy.
  const auto picked = ui::Image::bitmap(std::make_shared<const platform::Bitmap>(
      platform::Bitmap{2, 2, std::vector<std::uint8_t>(16, 200), 1.0}));
  struct Case {
    std::string name;
    ui::Image image;
    net::DataResult answer;
    std::vector<std::string> actions;
    bool sent;
  };
  // The glyph image has no pixels to encode, so it ends like a refused upload, with error and
  // eventDeleted, even though a 201 answer is scripted.
  const Case cases[] = {
      {"uploaded",
       picked,
       httpAnswer(201, pictureEvent()),
       {"EventStream.Action.eventCreated", "EventStream.Action.eventCreated"},
       true},
      {"upload fails",
       picked,
       httpAnswer(500),
       {"EventStream.Action.eventCreated", "error", "EventStream.Action.eventDeleted"},
       false},
      {"an image without pixels cannot be encoded",
       ui::Image::glyph(ui::Glyph{0xE001, "Halvoran-Icon-Font", 12, {}, {}}),
       httpAnswer(201, pictureEvent()),
       {"EventStream.Action.eventCreated", "error", "EventStream.Action.eventDeleted"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(signedInWithStream());
    session_->script(c.answer);
    std::optional<bool> went;
    core::sendAttachment(*container_, ports_, c.image, StreamEvent::empty(),
                         [&](bool s) { went = s; });
    // Runs queued work until none is left, so the callback and every dispatch have happened before
    // the checks.
    runtime_->runUntilIdle();
    EXPECT_EQ(actions(), c.actions);
    EXPECT_EQ(went, c.sent);
    const auto& shown = state().activeStream->events.value();
    // On any failure the local row has been deleted, and there is nothing more to check.
    if (!c.sent) {
      EXPECT_TRUE(shown.empty());
      continue;
    }
    // The parts name the file field with its JPEG type, then an empty body and the Message type,
    // all nested under message.
    EXPECT_EQ(multipartParts(sent()),
              (std::vector<std::string>{"message[attachment][file:image/jpeg]",
                                        "message[body]=", "message[message_type]=Message"}));
    ASSERT_EQ(shown.size(), 1u);
    const auto* attachment = attachmentOf(*shown.front());
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(shown.front()->id, 42);
    // 0.01 is the position prepareLocalEvent gives when no events are loaded; the server's copy
    // keeps the local row's position.
    EXPECT_DOUBLE_EQ(shown.front()->position, 0.01) << "the row stays where the local one was";
    EXPECT_EQ(attachment->url, "https://img/42");
    ASSERT_NE(attachment->image, nullptr);
    // The answer only carries a url, so the image the row holds must be the picked one, kept over
    // from the local event.
    EXPECT_EQ(*attachment->image, picked);
  }
}

// With nobody signed in, all three effects report false, send no request and dispatch nothing.
TEST_F(EventStreamEffectsTest, RefusesLocallyWhatCouldNotBeSent) {
  reset(withOpenStream());  // nobody signed in
  bool sent = true;
  core::sendMessage(*container_, ports_, "hello", StreamEvent::empty(), [&](bool s) { sent = s; });
  bool pictureSent = true;
  core::sendAttachment(*container_, ports_, ui::Image(), StreamEvent::empty(),
                       [&](bool s) { pictureSent = s; });
  bool taken = true;
  core::updatePatientSatSurvey(*container_, ports_,
                               MembershipStream::PatientSatSurveyQuestionType::star, "rating",
                               bj::value("5"), [&](bool t) { taken = t; });
  runtime_->runUntilIdle();
  EXPECT_FALSE(sent);
  EXPECT_FALSE(pictureSent);
  EXPECT_FALSE(taken);
  EXPECT_TRUE(session_->requests().empty());
  EXPECT_TRUE(actions().empty());
}

// Typing notices as the connection was asked for them; it refuses every one when told to.
class RecordingConnection final : public core::RealtimeConnection {
 public:
  void connect(platform::Date, const std::string&) override {}
  void disconnect(int) override {}
  // Records every request as streamId:name, whether it is refused or not, then answers with
  // accepts.
  bool publishTyping(const std::string& streamId, const std::string& name) override {
    published.push_back(streamId + ":" + name);
    return accepts;
  }
  std::vector<std::string> published;
  bool accepts = true;
};

TEST_F(EventStreamEffectsTest, TypingGoesToTheRealtimeConnectionNotTheStore) {
  struct Case {
    std::string name;
    std::function<App::State()> start;
    bool accepts;
    std::vector<std::string> published;
    std::vector<std::string> log;
  };
  // Each case gives the start state, what the connection answers, the notices expected and the
  // error lines logged.
  const Case cases[] = {
      {"published in the patient's name",
       [&] { return signedInWithStream(); },
       true,
       {"s-1:Patient 1"},
       {}},
      {"no user",
       [&] { return withOpenStream(); },
       true,
       {},
       {"Attempted to broadcast typing without a user."}},
      {"no open stream",
       [&] {
         // The initial state has no active stream; the effect then logs the same no-user line as
         // when the user is missing.
         auto state = App::State::initial(*runtime_->dateProvider());
         state.currentUser = Version(test_support::makePatient(1));
         return state;
       },
       true,
       {},
       {"Attempted to broadcast typing without a user."}},
      {"no notice can be made",
       [&] { return signedInWithStream(); },
       false,
       {"s-1:Patient 1"},
       {"Failed to create payload to broadcast typing."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(c.start());
    auto connection = std::make_shared<RecordingConnection>();
    connection->accepts = c.accepts;
    // A container holding only the store and the connection; broadcastTyping takes no ports, so
    // the fixture's session plays no part.
    const DI container(
        {DI::service(DI::Name::mainStore, [s = store_](const auto&) { return s; }),
         DI::service(kRealtimeConnection, [connection](const auto&) { return connection; })},
        DI::Context{runtime_, nullptr});
    // Captures error-level log lines for the lifetime of this case.
    const test_support::CapturedLog log(HalvoranLogLevel::error);
    core::broadcastTyping(container);
    runtime_->runUntilIdle();
    EXPECT_EQ(connection->published, c.published);
    std::vector<std::string> lines;
    // Each expected line is framed by the same marker character on both sides, as it appears in
    // the captured log.
    for (const auto& line : c.log) lines.push_back("\U0001F539" + line + "\U0001F539");
    EXPECT_EQ(log.messages(), lines);
    // Typing never reaches the store: no case dispatches an action.
    EXPECT_TRUE(actions().empty());
  }
}

TEST_F(EventStreamEffectsTest, LocalEventSitsJustAboveTheNewest) {
  auto state = signedInWithStream();
  StreamEvent empty = StreamEvent::empty();
  // With no events loaded, the local event gets position 0.01, the open stream's id and the
  // message type.
  core::prepareLocalEvent(empty, state);
  EXPECT_DOUBLE_EQ(empty.position, 0.01);
  EXPECT_EQ(empty.streamId, "s-1");
  EXPECT_EQ(empty.type, StreamEventType::message);
  // Once an event at position 42 is loaded, the next local one goes 0.01 above it, at 42.01.
  auto newest = std::make_shared<StreamEvent>();
  newest->position = 42;
  state.activeStream.edit().events = Version(EventStream::State::EventList{newest});
  StreamEvent next = StreamEvent::empty();
  core::prepareLocalEvent(next, state);
  EXPECT_DOUBLE_EQ(next.position, 42.01);
}

}  // namespace
}  // namespace halvoran::testing_effects
