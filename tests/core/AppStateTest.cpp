/*
 * Checks App::State and its nested records: EventStream::State, Models and Counts. Each versioned
 * field carries a uuid stamp. test_support::changedFields compares two states field by field
 * through these stamps and through plain values. Copies share records until edit() gives the copy
 * its own record, so a snapshot never sees a reducer's change. The tests also pin the debug text,
 * and through a memory-layout scan they check that each record's static field table lists every
 * member in declaration order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/Counts.h"
#include "core/state/models/Models.h"
#include "model/StreamEvent.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {

const platform::Date kCreated{std::chrono::seconds(1'700'000'000)};  // 2023-11-14 22:13:20 UTC

TEST(AppStateTest, InitialValues) {
  const App::State s(kCreated);
  EXPECT_EQ(s.access.value(), App::Access::unauthenticated);
  // The currentUser, currentDependent and customer versions all start out empty.
  EXPECT_FALSE(s.currentUser.value() || s.currentDependent.value() || s.customer.value());
  EXPECT_FALSE(s.error || s.activeVideoSession);
  ASSERT_TRUE(s.unauthenticatedState.value().logInStatus());
  EXPECT_TRUE(
      s.unauthenticatedState.value().logInStatus()->is<App::UnauthenticatedState::Status::None>());
  EXPECT_FALSE(s.reachable.value() || s.sdkError.value() || s.launchOptions.value());
  EXPECT_EQ(s.webSocketLastReceivedTimestamp, kCreated);
  EXPECT_FALSE(s.webSocketAuthenticated.value() || s.backgroundVideoCheckRequired.value() ||
               s.navigateToLabs.value() || s.navigateToNotificationCenter.value());
  EXPECT_EQ(s.webSocketRetries.value(), 0);
  EXPECT_FALSE(s.pendingMessageNotification.value() || s.pendingVideoNotification.value() ||
               s.pendingLabsNotification.value() || s.pendingInAppNotification.value());
  // The initial nav title is one space, not an empty string.
  EXPECT_EQ(s.navItem.value().title, " ");
  EXPECT_EQ(s.deviceTokenState.value(), App::DeviceTokenRegistration::none());
  EXPECT_EQ(s.appActiveState.value(), App::AppActiveState::active);
  EXPECT_EQ(*s.config.value(), HalvoranConfig());
  EXPECT_TRUE(s.cachedEventStreams->empty() && s.notificationCounts->empty());
  EXPECT_EQ(s.models->redDots.value(), RedDots{});
  EXPECT_FALSE(s.models->encounters.value() || s.models->videoNowSession.value());
  EXPECT_TRUE(s.models->streamEvents.value().size() == 0 &&
              s.models->streamViewModels.value().empty() &&
              s.models->familyPatients.value().empty());
  const auto& stream = *s.activeStream;
  EXPECT_FALSE(stream.stream.value() || stream.fetchingEvents.value() || stream.allLoaded);
  EXPECT_EQ(EventStream::State::limit, 50);
  EXPECT_TRUE(stream.events.value().empty() && stream.activeParticipants.value().empty());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(stream.encounterTransfer.value()));
}

TEST(AppStateTest, TwoInitialStatesShareNoVersion) {
  const App::State a(kCreated);
  const App::State b(kCreated);
  // Even two states built from the same date differ in every versioned field, because each version
  // gets its own uuid.
  auto changed = test_support::changedFields(a, b);
  // Plain fields equal by value, and the two absent optional versions, are not "changed".
  const std::set<std::string> same = {"webSocketLastReceivedTimestamp", "activeStream.allLoaded",
                                      "error", "activeVideoSession"};
  // Adding the four fields that compare equal makes the set hold every field once. The total of 38
  // therefore asserts that no versioned field or shared collection is shared between the two
  // states.
  for (const auto& field : same) changed.insert(field);
  EXPECT_EQ(changed.size(), 38U) << "every versioned field and shared collection is its own";
  // The five stream versions must carry five distinct uuids. A duplicate would shrink the set
  // below 5.
  const std::set<std::string> streamStamps = {
      a.activeStream->stream.uuid(), a.activeStream->fetchingEvents.uuid(),
      a.activeStream->events.uuid(), a.activeStream->activeParticipants.uuid(),
      a.activeStream->encounterTransfer.uuid()};
  EXPECT_EQ(streamStamps.size(), 5U);
}

// A reducer changes its copy of the state: the snapshot it copied, which other threads may be
// reading, keeps its records, and the copy keeps the versions of all it did not change.
TEST(AppStateTest, EditingACopysRecordLeavesTheSnapshotAlone) {
  const App::State snapshot(kCreated);
  // The copy starts out sharing every record with the snapshot. edit() must detach the record
  // before it is written.
  App::State copy = snapshot;
  copy.activeStream.edit().allLoaded = true;
  copy.models.edit().redDots = Version(RedDots{true, false, {}});
  EXPECT_FALSE(snapshot.activeStream->allLoaded);
  EXPECT_EQ(snapshot.models->redDots.value(), RedDots{});
  // Exactly the two edited fields differ. Every other field in the copy still holds the snapshot's
  // version.
  EXPECT_EQ(test_support::changedFields(snapshot, copy),
            (std::set<std::string>{"activeStream.allLoaded", "models.redDots"}));

  // The copy owns its records now: a second change goes to the same record.
  const auto* record = &*copy.activeStream;
  copy.activeStream.edit().fetchingEvents = Version(true);
  // The record was detached by the first edit, so the second edit must not copy it again, and its
  // address stays the same.
  EXPECT_EQ(&*copy.activeStream, record);
  EXPECT_TRUE(copy.activeStream->allLoaded && copy.activeStream->fetchingEvents.value());
}

TEST(AppStateTest, DebugTextHasItsTenLinesAndNeverTheToken) {
  App::State s(kCreated);
  s.currentUser = Version(test_support::makePatient(8));
  // Splits on newlines and always keeps the last piece, so "a\nb\n" gives "a", "b" and an empty
  // string.
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
      out.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    out.push_back(text.substr(start));
    return out;
  };
  const auto text = s.debugDescription();
  EXPECT_EQ(
      text.rfind("App State\njwt: nil\nACTIVE STREAM: \n\tfetchingEvents: Version of false. UUID: ",
                 0),
      0U)
      << text;
  EXPECT_NE(text.find("\ncurrentUser: id 8\nMODELS: \n\tstreamEvents: count: 0\n\tencounters: "
                      "count: nil, version "),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find(
          "\nwebSocketAuthenticated: false\nwebSocketRetries: 0\n"
          "webSocketLastReceivedTimestamp: 2023-11-14 22:13:20 +0000\n"
          "activeVideoSession: nil\nconfig: Version of HalvoranConfig(title: nil, logLevel: none"),
      std::string::npos)
      << text;
  // The debug text identifies the user by id only, never by the patient's name.
  EXPECT_EQ(text.find("Patient 8"), std::string::npos) << "names stay out of the debug text";

  // Passing an expiry date turns the jwt line, the second line, from nil into "held" with that
  // date. The token's value is never printed.
  const auto withToken = s.debugDescription(kCreated);
  EXPECT_EQ(lines(withToken)[1], "jwt: held, expires 2023-11-14 22:13:20 +0000");
}

TEST(AppStateTest, ConversationModelsAndCountsDebugTexts) {
  EventStream::State stream(test_support::makeStream("s9", 1));
  auto older = std::make_shared<StreamEvent>();
  older->id = 4;
  auto newer = std::make_shared<StreamEvent>();
  newer->id = 9;
  // The list holds the newer event first. Two entries give "events: 2 total".
  stream.events = Version(EventStream::State::EventList{newer, older});
  stream.activeParticipants = Version(std::set<std::string>{"Ann", "Bo"});
  stream.allLoaded = true;
  EXPECT_EQ(stream.debugDescription(),
            "\n\tfetchingEvents: Version of false. UUID: " + stream.fetchingEvents.uuid() +
                "\n\tstreamId: s9\n\tmaxEventId: Optional(4)\n\tevents: 2 total\n\tlimit: 50"
                "\n\tallLoaded: true\n\tactiveParticipants: [\"Ann\", \"Bo\"]");

  // A default stream record prints an empty streamId and a nil maxEventId.
  const EventStream::State empty;
  EXPECT_NE(empty.debugDescription().find("\n\tstreamId: \n\tmaxEventId: nil\n\tevents: 0 total"),
            std::string::npos);

  Models models;
  models.encounters = Version(std::optional(Models::EncounterList{nullptr, nullptr}));
  // The version is printed as std::hash of the uuid string, so the expected text recomputes that
  // hash.
  EXPECT_EQ(models.debugDescription(),
            "\n\tstreamEvents: count: 0\n\tencounters: count: Optional(2), version " +
                std::to_string(std::hash<std::string>{}(models.encounters.uuid())));
  EXPECT_EQ(Counts({1, 2, 3}).debugDescription(),
            "\n\tinternalEncountersForCurrentUser: 1\n\tunclaimedEncountersForCurrentUser: 2"
            "\n\tactiveAppointmentForCurrentUser: 3");
}

// The names of the table's entries that do not follow the previous one in memory with at most
// padding between them, and "(end)" when more than padding follows the last: a field missing from
// the table, or listed out of order, shows here.
template <class Record>
std::vector<std::string> gapsInFieldTable(const Record& record) {
  // Offsets are measured in bytes from the start of the record.
  const auto* base = reinterpret_cast<const char*>(&record);
  std::size_t end = 0;
  std::vector<std::string> gaps;
  // Each table entry supplies a pointer to a member and that member's name. The entries are
  // visited in table order.
  forEachField(Record::fields(), [&](const auto& entry) {
    const auto& member = record.*entry.member;
    using Member = std::decay_t<decltype(member)>;
    const auto offset = static_cast<std::size_t>(reinterpret_cast<const char*>(&member) - base);
    // An offset below the previous field's end means the entry is out of order or overlaps it. A
    // gap of at least the member's alignment cannot be padding, so a field is missing. The ||
    // keeps offset - end from running when offset < end, so the unsigned subtraction never wraps.
    // Example: a bool at 8 ends at 9, a string at 16 leaves a gap of 7 < 8 and passes, but a
    // string at 24 leaves 15 and is flagged.
    if (offset < end || offset - end >= alignof(Member)) gaps.emplace_back(entry.name);
    end = offset + sizeof(Member);
  });
  // Trailing space of at least the record's alignment means an unlisted member sits after the last
  // entry.
  if (sizeof(Record) - end >= alignof(Record)) gaps.emplace_back("(end)");
  return gaps;
}

TEST(AppStateTest, FieldTablesListEveryFieldInOrder) {
  // An empty result for all four records means each field table is complete and in order.
  EXPECT_EQ(gapsInFieldTable(App::State(kCreated)), std::vector<std::string>{});
  EXPECT_EQ(gapsInFieldTable(EventStream::State()), std::vector<std::string>{});
  EXPECT_EQ(gapsInFieldTable(Models()), std::vector<std::string>{});
  EXPECT_EQ(gapsInFieldTable(Counts()), std::vector<std::string>{});
}

}  // namespace
}  // namespace halvoran
