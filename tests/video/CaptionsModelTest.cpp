/*
 * Tests for CaptionsModel, each feeding transcript and status events through addTranscriptEvent
 * and then draining the manual runtime. They check the published caption rows, the status notes,
 * the live transcription flag and how often the refresh handler runs. Captions are compared as Row
 * values flattened from the shared caption pointers. Further tests cover snapshot sharing,
 * delivery timing, localized and unknown speakers, the debug log, and the formatting of note times
 * by time zone and locale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "model/helpers/DateHelper.h"
#include "platform/dispatch/Runtime.h"
#include "platform/foundation/LocalizedText.h"
#include "support/core/CapturedLog.h"
#include "support/model/ProcessLocale.h"
#include "video/CaptionsEvents.h"
#include "video/captions/CaptionsModel.h"

namespace halvoran::video {
namespace captions_model_test {

using namespace captions_events;

// A caption as the tests compare it.
struct Row {
  std::string speaker;
  std::string content;
  bool isPartial = false;
  // Defaults to an empty list rather than nullopt. Results sent without entities still compare
  // equal, so the model turns absent entities into an empty word list.
  std::optional<std::vector<std::string>> entities = std::vector<std::string>{};

  friend bool operator==(const Row&, const Row&) = default;
  // Printed in gtest failure messages, with the partial flag and each entity word shown.
  friend std::ostream& operator<<(std::ostream& out, const Row& row) {
    out << "{" << row.speaker << ", " << row.content << (row.isPartial ? ", partial" : "");
    if (row.entities) {
      for (const auto& word : *row.entities) out << ", [" << word << "]";
    }
    return out << "}";
  }
};

// Copies the fields a Row compares out of each shared caption, keeping row order.
std::vector<Row> rows(const CaptionsModel::Captions& captions) {
  std::vector<Row> out;
  for (const auto& caption : captions) {
    out.push_back({caption->speaker.name, caption->content, caption->isPartial, caption->entities});
  }
  return out;
}

// Every attendee built here is a provider by both role and type.
model::VideoAttendee attendee(std::int64_t id, std::string attendeeId, std::string name) {
  model::VideoAttendee person;
  person.id = id;
  person.attendeeId = std::move(attendeeId);
  person.name = std::move(name);
  person.role = model::ProviderRole::provider;
  person.type = model::UserType::provider;
  return person;
}

// A model on the manual runtime, in UTC, whose refreshes are counted.
class CaptionsModelTest : public ::testing::Test {
 protected:
  // UTC makes an event time of 0 read "00:00" in the notes. The names map attendee ids to the
  // speakers that rows show, and the handler counts each refresh.
  CaptionsModelTest() {
    model::DateHelper::setDeviceTimeZone("UTC");
    captions->setAttendeeNames({{"provider-1", attendee(7, "provider-1", "Dr. Vale")},
                                {"patient-1", attendee(9, "patient-1", "Sam Reed")}});
    captions->setRefreshCaptionsTableHandler([this] { ++refreshes; });
  }
  // Puts the runtime back that was installed before this test and resets the device time zone.
  ~CaptionsModelTest() override {
    platform::Runtime::install(previous);
    model::DateHelper::setDeviceTimeZone("");
  }

  // All events are queued first, then the runtime is drained, so every queued update and delivery
  // has run before the checks.
  void run(const std::vector<meeting::TranscriptEvent>& events) {
    for (const auto& event : events) captions->addTranscriptEvent(event);
    runtime->runUntilIdle();
  }

  // Member order matters: the manual runtime is made and installed, with the previous one saved,
  // before `captions` is created, so the model runs on the manual runtime.
  std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeManual();
  std::shared_ptr<platform::Runtime> previous = platform::Runtime::install(runtime);
  std::shared_ptr<CaptionsModel> captions = CaptionsModel::make();
  int refreshes = 0;
};

TEST_F(CaptionsModelTest, StartsEmptyOnItsOwnSerialQueue) {
  EXPECT_EQ(captions->captionQueue()->label(), "com.halvoran.chime.transcript");
  EXPECT_TRUE(captions->captions()->empty());
  EXPECT_TRUE(captions->statusMessages()->empty());
  EXPECT_FALSE(captions->isLiveTranscriptionEnabled());
}

TEST_F(CaptionsModelTest, EventScriptsGiveCaptionsNotesTheFlagAndOneRefreshEach) {
  using Entities = std::vector<meeting::TranscriptEntity>;
  using Words = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<meeting::TranscriptEvent> events;
    std::vector<Row> captions;
    std::vector<std::string> notes;
    bool enabled;
  };
  // Builds the expected status note; "00:00" follows from the UTC zone and event time 0.
  const auto note = [](const char* what) {
    return std::string("Live transcription ") + what +
           " at 00:00 in us-east-1 with configuration: medical";
  };
  // A result with its alternatives cleared, which adds no row at all.
  meeting::TranscriptResult noAlternatives = result("X", "", false);
  noAlternatives.alternatives.clear();
  // In these scripts raw status 1 sets the flag and 4 clears it. After 2, 3, 5 and 0 it stays set.
  // Entity phrases are split on single spaces, so "a  b" yields an empty middle word and "" yields
  // one empty word.
  const Case cases[] = {
      {"three partials then the final result stay one row",
       {transcript({result("A", "Hel", true)}), transcript({result("A", "Hello", true)}),
        transcript({result("A", "Hello th", true)}),
        transcript({result("A", "Hello there", false)})},
       {{"Dr. Vale", "Hello there", false}},
       {},
       false},
      {"rows keep the order ids first came in",
       {transcript({result("A", "one", true)}),
        transcript({result("B", "two", false, "patient-1")}),
        transcript({result("A", "one more", false)})},
       {{"Dr. Vale", "one more", false}, {"Sam Reed", "two", false}},
       {},
       false},
      {"two results in one transcript",
       {transcript({result("A", "first", false), result("B", "second", true)})},
       {{"Dr. Vale", "first", false}, {"Dr. Vale", "second", true}},
       {},
       false},
      {"a refinement may change the speaker",
       {transcript({result("A", "hi", true)}), transcript({result("A", "hi", false, "patient-1")})},
       {{"Sam Reed", "hi", false}},
       {},
       false},
      {"status started, stopped, then interrupted",
       {status(1), status(4), status(2)},
       {},
       {note("started"), note("stopped"), note("interrupted")},
       false},
      {"status interrupted keeps the flag set",
       {status(1), status(2), status(3), status(5), status(0)},
       {},
       {note("started"), note("interrupted"), note("resumed"), note("failed"), note("unknown")},
       true},
      {"entity words, in order",
       {transcript(
           {result("A", "rate", false, "provider-1", Entities{{"heart rate"}, {"blood"}})})},
       {{"Dr. Vale", "rate", false, Words{"heart", "rate", "blood"}}},
       {},
       false},
      {"a double space keeps its empty word; an empty entity is one empty word",
       {transcript({result("A", "t", false, "provider-1", Entities{{"a  b"}, {""}})})},
       {{"Dr. Vale", "t", false, Words{"a", "", "b", ""}}},
       {},
       false},
      {"an unknown speaker",
       {transcript({result("A", "who", false, "stranger")})},
       {{"Speaker", "who", false}},
       {},
       false},
      {"no items: no name",
       {transcript({result("A", "quiet", true, "")})},
       {{"", "quiet", true}},
       {},
       false},
      {"no alternatives: nothing", {transcript({noAlternatives})}, {}, {}, false},
      {"an unknown kind of event", {meeting::UnknownTranscriptEvent{}}, {}, {}, false},
      {"an empty transcript", {transcript({})}, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh model, with its names and handler set again, so no rows, notes or
    // refreshes carry over.
    captions = CaptionsModel::make();
    captions->setAttendeeNames({{"provider-1", attendee(7, "provider-1", "Dr. Vale")},
                                {"patient-1", attendee(9, "patient-1", "Sam Reed")}});
    refreshes = 0;
    captions->setRefreshCaptionsTableHandler([this] { ++refreshes; });
    run(c.events);
    EXPECT_EQ(rows(*captions->captions()), c.captions);
    std::vector<std::string> notes;
    for (const auto& n : *captions->statusMessages()) notes.push_back(n->content);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(captions->isLiveTranscriptionEnabled(), c.enabled);
    // Exactly one refresh per event, even for events that change nothing: an unknown kind, an
    // empty transcript, or a result without alternatives.
    EXPECT_EQ(refreshes, static_cast<int>(c.events.size()));
  }
}

// A status note is a system caption with id 0, attendee id "0", no name, role none, and no
// entities or items. Notes go to statusMessages, never to captions.
TEST_F(CaptionsModelTest, NotesAreNamelessFinalAndCarryNoWordsOrItems) {
  run({status(1)});
  ASSERT_EQ(captions->statusMessages()->size(), 1U);
  const Caption& note = *captions->statusMessages()->front();
  EXPECT_EQ(note.speaker.id, 0);
  EXPECT_EQ(note.speaker.attendeeId, "0");
  EXPECT_EQ(note.speaker.name, "");
  EXPECT_EQ(note.speaker.role, model::ProviderRole::none);
  EXPECT_EQ(note.speaker.type, model::UserType::system);
  EXPECT_FALSE(note.isPartial);
  EXPECT_EQ(note.entities, std::nullopt);
  EXPECT_EQ(note.items, std::nullopt);
  EXPECT_TRUE(captions->captions()->empty());
  EXPECT_TRUE(captions->isLiveTranscriptionEnabled());
}

TEST_F(CaptionsModelTest, ARefinementReplacesOnlyItsOwnRow) {
  run({transcript({result("A", "one", true)}), transcript({result("B", "two", false)})});
  const auto before = captions->captions();
  run({transcript({result("A", "one more", false)})});
  const auto after = captions->captions();
  ASSERT_EQ(after->size(), 2U);
  // The refined row is a new caption object, while row B is the very same pointer.
  EXPECT_NE((*after)[0], (*before)[0]);
  EXPECT_EQ((*after)[1], (*before)[1]);  // the same shared caption
  // The earlier snapshot is untouched: a reader holding it still sees the partial row.
  EXPECT_EQ((*before)[0]->content, "one");
  EXPECT_TRUE((*before)[0]->isPartial);
  // The items are those of the result's alternative: one item by provider-1.
  EXPECT_EQ((*after)[0]->items, result("A", "", false).alternatives[0].items);
  EXPECT_EQ((*after)[0]->debugDescription(), "Speaker: Dr. Vale. Text: one more");
}

// addTranscriptEvent alone publishes nothing; the new snapshot shows up only once the runtime
// drains.
TEST_F(CaptionsModelTest, ReadersSeeTheLastDeliveredSnapshotUntilTheMainQueueRuns) {
  run({transcript({result("A", "one", false)})});
  captions->addTranscriptEvent(transcript({result("B", "two", false)}));
  EXPECT_EQ(captions->captions()->size(), 1U);  // nothing ran yet
  runtime->runUntilIdle();
  EXPECT_EQ(captions->captions()->size(), 2U);
}

TEST_F(CaptionsModelTest, UnknownSpeakersTakeTheTranslatedSpeakerText) {
  platform::StringTables::add("Localizable",
                              {{"VideoStrings_closedCaptionSpeakerText", "Orateur"}});
  run({transcript({result("A", "bonjour", false, "stranger")})});
  // The tables are cleared after run because the speaker name is resolved while the event is
  // processed.
  platform::StringTables::clear();
  EXPECT_EQ(rows(*captions->captions()), (std::vector<Row>{{"Orateur", "bonjour", false}}));
}

TEST_F(CaptionsModelTest, AResultWithoutItemsWritesADebugLine) {
  // Debug-level capture, so the debug line about empty items is recorded.
  const test_support::CapturedLog log(HalvoranLogLevel::debug);
  run({transcript({result("R-17", "quiet", false, "")})});
  const auto messages = log.messages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.find("Empty speaker name due to empty items array for result: R-17") !=
           std::string::npos;
  }));
}

// Seconds are truncated toward zero before formatting. -60001 ms gives -60 s, one minute before
// midnight, hence "23:59". 47100999 ms gives 47100 s = 13 h 5 min, written in 24-hour form even
// for en_US, and with Latin digits for ar_EG. Kolkata is 5:30 ahead of UTC.
TEST_F(CaptionsModelTest, NoteTimesAreHoursAndMinutesOfTheTruncatedSecondInTheDeviceZone) {
  struct Case {
    const char* zone;
    const char* locale;
    std::int64_t ms;
    const char* time;
  };
  const Case cases[] = {
      {"UTC", "en_US", 0, "00:00"},
      {"Asia/Kolkata", "en_US", 0, "05:30"},
      {"UTC", "en_US", -1, "00:00"},  // -0.001 s truncates to 0, not down to 23:59
      {"UTC", "en_US", -60'001, "23:59"},
      {"UTC", "en_US", 47'100'999, "13:05"},  // en_US itself writes 12-hour times
      {"UTC", "ar_EG", 47'100'000, "13:05"},
      {"UTC", "en_US", std::numeric_limits<std::int64_t>::max(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + c.locale + " " + std::to_string(c.ms));
    // The process locale is set only for the case; the guard object holds it while the case runs.
    const testing_support::ProcessLocale user(c.locale);
    model::DateHelper::setDeviceTimeZone(c.zone);
    // Rebuilt after the zone changes, so each case has exactly one note.
    captions = CaptionsModel::make();
    run({status(1, c.ms)});
    ASSERT_EQ(captions->statusMessages()->size(), 1U);
    const std::string text = captions->statusMessages()->front()->content;
    // For the largest time only the existence of one note is checked, not its text.
    if (c.time) {
      EXPECT_EQ(text, std::string("Live transcription started at ") + c.time +
                          " in us-east-1 with configuration: medical");
    }
  }
}

}  // namespace captions_model_test
}  // namespace halvoran::video
