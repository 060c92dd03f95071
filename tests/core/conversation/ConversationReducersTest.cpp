/*
 * Tests the conversation reducers through App::State. It covers how stream events are merged,
 * replaced and removed in both the model set and the open conversation, and how loading flags
 * follow the open stream's pages. It also covers how typing notices reach the open stream and the
 * stream cards, how the encounter cache keeps one entry per uuid, and how invalidating pictures
 * copies records instead of editing them. The table tests hand checkReducerCases a starting state,
 * a list of actions, the names of the fields the case expects changed, the expected shown events
 * and an optional extra check. Each case starts from conversation(): a signed-in patient with
 * cards for two streams.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ReducerCases.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/encounters/EncountersAction.h"
#include "core/state/models/Models.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/StreamEvent.h"
#include "platform/ui/values/Image.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {

using test_support::EncounterLook;
using test_support::makeCard;
using test_support::makeDependent;
using test_support::makePatient;
using E = EventStream::Action;
using Enc = Encounters::Action;
using EventPtr = std::shared_ptr<const StreamEvent>;

// localId defaults to "server-<id>" and a negative position to the id, so event(3) is "server-3"
// at 3.0.
EventPtr event(std::int64_t id, std::string stream = "s-1", std::string localId = "",
               double position = -1) {
  auto e = std::make_shared<StreamEvent>();
  e->id = id;
  e->streamId = std::move(stream);
  e->localId = localId.empty() ? "server-" + std::to_string(id) : std::move(localId);
  e->position = position < 0 ? static_cast<double>(id) : position;
  e->body = "body " + std::to_string(id);
  return e;
}

// Works on a copy, so the event that earlier states hold keeps its body.
EventPtr withBody(EventPtr e, std::string body) {
  auto copy = std::make_shared<StreamEvent>(*e);
  copy->body = std::move(body);
  return copy;
}

// Patient 1 ("Pat") with dependent 10; cards for s-1 (patient, provider "Dr Who") and s-2
// (dependent); s-1 open unless `open` is empty.
App::State conversation(const std::string& open = "s-1") {
  // Copies the fixture patient so the name can be set.
  auto patient = std::make_shared<Patient>(*makePatient(1, {makeDependent(10)}));
  patient->name = "Pat";
  auto state = test_support::signedIn(patient);
  auto s1 = makeCard("s-1", 1);
  // The stream and its encounter are copied before the provider is attached, rather than editing
  // the records the card shares.
  auto stream = std::make_shared<MembershipStream>(*s1.stream);
  auto encounter = std::make_shared<Encounter>(*stream->activeEncounter);
  auto provider = std::make_shared<Provider>();
  provider->name = "Dr Who";
  encounter->provider = provider;
  stream->activeEncounter = encounter;
  s1.stream = stream;
  // Person 1 gets the s-1 card and dependent 10 gets the s-2 card.
  state.models.edit().streamViewModels =
      Version(Models::StreamViewModels{{1, {s1}}, {10, {makeCard("s-2", 10)}}});
  // The open stream is the edited copy, so its encounter's provider supplies the "Dr Who" title.
  if (!open.empty()) state.activeStream = EventStream::State(stream);
  return state;
}

App::State reduce(App::State state, const std::vector<Action>& actions) {
  return test_support::reduceChain(std::move(state), actions);
}

// "id@position" of the open conversation's events, newest first.
std::vector<std::string> shown(const App::State& state) {
  std::vector<std::string> out;
  for (const auto& e : state.activeStream->events.value()) {
    // std::to_string on a double gives six decimals (3.01 becomes "3.010000"); the positions here
    // are below 10, so four characters keep two decimals.
    out.push_back(std::to_string(e->id) + "@" + std::to_string(e->position).substr(0, 4));
  }
  return out;
}

using Case = test_support::ReducerCase;

void check(const std::vector<Case>& cases) {
  test_support::checkReducerCases(cases, shown);
}

TEST(ConversationReducersTest, EventsStandOnceInPositionOrder) {
  // local and answer share localId "L"; local sits at 3.01, and answer has id 9 and defaults to
  // position 9.
  const auto local = event(0, "s-1", "L", 3.01);
  const auto answer = event(9, "s-1", "L");
  const std::set<std::string> listed = {"models.streamEvents", "activeStream.events"};
  check({
      {"page merge: the page's copy wins, one event per id",
       [] { return conversation(); },
       {E::serverLoadedEvents({event(3), event(2)}, false),
        E::serverLoadedEvents({withBody(event(2), "edited"), event(1)}, true, "s-1")},
       {"models.streamEvents", "activeStream.events", "activeStream.fetchingEvents",
        "activeStream.allLoaded"},
       {"3@3.00", "2@2.00", "1@1.00"},
       [](const App::State& s) {
         // The second page's edited copy of event 2 replaced the first page's, and that page's
         // true flag set allLoaded.
         EXPECT_EQ(s.models->streamEvents->findById(2)->body, "edited");
         EXPECT_TRUE(s.activeStream->allLoaded);
       }},
      {"the service's copy takes the local event's place",
       [] { return conversation(); },
       {E::serverLoadedEvents({event(3)}, false), E::eventCreated(local), E::eventCreated(answer)},
       listed,
       {"9@3.01", "3@3.00"}},
      {"the live copy before the send's answer leaves one row",
       [] { return conversation(); },
       {E::serverLoadedEvents({event(3)}, false), E::eventCreated(local), E::eventCreated(event(9)),
        E::eventCreated(answer)},
       listed,
       {"9@9.00", "3@3.00"},
       [](const App::State& s) { EXPECT_EQ(s.models->streamEvents->size(), 2u); }},
      {"a message delivered twice keeps its first place",
       [] { return conversation(); },
       {E::eventCreated(event(4, "s-1", "x", 7.5)), E::eventCreated(event(4))},
       listed,
       {"4@7.50"}},
      {"a failed send removes the local event",
       [] { return conversation(); },
       {E::eventCreated(local), E::eventDeleted(local)},
       listed,
       {}},
      {"deleted by id, whatever the stream",
       [] { return conversation(); },
       {E::serverLoadedEvents({event(3), event(2)}, false), E::eventDeletedBy(3)},
       listed,
       {"2@2.00"}},
      {"another stream's event changes only the set",
       [] { return conversation(); },
       {E::eventCreated(event(5, "s-2"))},
       {"models.streamEvents"},
       {}},
      {"opening a stream shows its known events at once",
       [] { return conversation(""); },
       {E::eventCreated(event(5, "s-2")), E::eventCreated(event(6)), E::setActiveStream("s-1")},
       {"activeStream.stream", "activeStream.fetchingEvents", "activeStream.events",
        "activeStream.activeParticipants", "activeStream.encounterTransfer", "navItem"},
       {"6@6.00"},
       [](const App::State& s) { EXPECT_EQ(s.navItem->title, "Dr Who"); }},
      {"closing the conversation keeps the title",
       [] { return conversation(); },
       {E::eventCreated(event(6)), E::setActiveStream(std::nullopt)},
       {"activeStream.stream", "activeStream.fetchingEvents", "activeStream.events",
        "activeStream.activeParticipants", "activeStream.encounterTransfer"},
       {}},
  });
}

TEST(ConversationReducersTest, LoadingFlagsFollowTheOpenStreamsPages) {
  // Each case's field set shows which flags a step moves; the extra checks read their values.
  check({
      {"a request sets fetching",
       [] { return conversation(); },
       {E::makeRequest()},
       {"activeStream.fetchingEvents"},
       {},
       [](const App::State& s) { EXPECT_TRUE(s.activeStream->fetchingEvents.value()); }},
      {"a late page of another stream leaves the open one loading",
       [] { return conversation(); },
       {E::makeRequest(), E::serverLoadedEvents({event(7, "s-2")}, true, "s-2")},
       {"models.streamEvents"},
       {},
       [](const App::State& s) {
         // The s-2 page updates only the event set; the open s-1 stream keeps fetching and is
         // still not all loaded.
         EXPECT_TRUE(s.activeStream->fetchingEvents.value());
         EXPECT_FALSE(s.activeStream->allLoaded);
       }},
      {"a failure clears fetching",
       [] { return conversation(); },
       {E::makeRequest(), E::didFailLoading()},
       {"activeStream.fetchingEvents"},
       {}},
      {"a lost socket clears both flags",
       [] { return conversation(); },
       {E::serverLoadedEvents({}, true, "s-1"), E::makeRequest(),
        App::Action::webSocketDisconnected()},
       {"activeStream.fetchingEvents", "activeStream.allLoaded", "webSocketAuthenticated",
        "webSocketRetries", "cachedEventStreams"},
       {},
       [](const App::State& s) {
         // The disconnect clears both flags, even though the open stream had been loaded.
         EXPECT_FALSE(s.activeStream->fetchingEvents.value());
         EXPECT_FALSE(s.activeStream->allLoaded);
       }},
  });
}

TEST(ConversationReducersTest, TypingNamesOnlyTheOthersOfTheOpenStream) {
  // Lists the open stream's typing names, then each card's id, with ":typing" while typing and
  // "#n" once n notices have been counted, for example "s-1:typing#1".
  const auto typing = [](const App::State& s) {
    std::vector<std::string> out(s.activeStream->activeParticipants->begin(),
                                 s.activeStream->activeParticipants->end());
    for (const auto& [person, cards] : s.models->streamViewModels.value()) {
      for (const auto& card : cards) {
        const auto notices = card.typingNotices ? "#" + std::to_string(card.typingNotices) : "";
        out.push_back(card.id + (card.typing ? ":typing" : "") + notices);
      }
    }
    return out;
  };
  struct TypingCase {
    std::string name;
    std::vector<Action> actions;
    std::vector<std::string> expected;
  };
  // "Pat" is the signed-in patient and is left out. A stop turns typing off but keeps the count, a
  // second start raises it to 2, and notices for s-2 leave the open s-1 stream with no names.
  const TypingCase cases[] = {
      {"two type, the patient's own name dropped",
       {E::participantsTyping("s-1", {"Pat", "Ann", "Bob"}, true)},
       {"Ann", "Bob", "s-1:typing#1", "s-2"}},
      {"one stops: the notices counted stay",
       {E::participantsTyping("s-1", {"Ann", "Bob"}, true),
        E::participantsTyping("s-1", {"Bob"}, false)},
       {"Ann", "s-1#1", "s-2"}},
      {"a renewed notice counts again",
       {E::participantsTyping("s-1", {"Ann"}, true), E::participantsTyping("s-1", {"Ann"}, true)},
       {"Ann", "s-1:typing#2", "s-2"}},
      {"another stream types: only its cards",
       {E::participantsTyping("s-2", {"Cy"}, true)},
       {"s-1", "s-2:typing#1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reduces from a fresh conversation().
    EXPECT_EQ(typing(reduce(conversation(), c.actions)), c.expected);
  }
}

TEST(ConversationReducersTest, EncounterCacheHoldsOneEncounterPerUuid) {
  // `tag` (kept in the stream id) tells copies of one uuid apart.
  const auto encounter = [](std::string uuid, std::string tag) {
    // streamId carries the tag only; these encounters have no stream.
    auto e = std::make_shared<Encounter>();
    e->uuid = std::move(uuid);
    e->streamId = std::move(tag);
    return std::shared_ptr<const Encounter>(e);
  };
  const auto withEncounter = [&](std::int64_t id) {
    auto e = std::make_shared<StreamEvent>(*event(id));
    e->encounter = encounter("u-2", "from an event");
    return std::shared_ptr<const StreamEvent>(e);
  };
  // "uuid:tag" of the cached encounters, sorted (the cache keeps no order); "absent" before any.
  const auto cached = [](const App::State& s) {
    std::vector<std::string> out;
    // "absent" means the cache has never been set, which is not the same as an empty list.
    if (!s.models->encounters.value()) return std::vector<std::string>{"absent"};
    for (const auto& e : *s.models->encounters.value()) out.push_back(e->uuid + ":" + e->streamId);
    std::sort(out.begin(), out.end());
    return out;
  };
  const std::set<std::string> written = {"models.encounters"};
  struct EncounterCase {
    std::string name;
    std::vector<Action> actions;
    std::vector<std::string> expected;
    bool newVersion;
  };
  const EncounterCase cases[] = {
      {"sync keeps the first of one uuid",
       {Enc::syncEncounters({encounter("u-1", "first"), encounter("u-1", "second")})},
       {"u-1:first"},
       true},
      {"created before any sync starts the list",
       {Enc::encounterCreated(encounter("u-1", "new"))},
       {"u-1:new"},
       true},
      {"created replaces the same uuid",
       {Enc::syncEncounters({encounter("u-1", "old"), encounter("u-3", "other")}),
        Enc::encounterCreated(encounter("u-1", "new"))},
       {"u-1:new", "u-3:other"},
       true},
      {"an event's encounter is merged",
       {Enc::syncEncounters({encounter("u-1", "old")}), E::eventCreated(withEncounter(5))},
       {"u-1:old", "u-2:from an event"},
       true},
      {"an event without an encounter leaves the cache",
       {Enc::syncEncounters({encounter("u-1", "old")}), E::eventCreated(event(5))},
       {"u-1:old"},
       false},
      {"deleted by uuid",
       {Enc::syncEncounters({encounter("u-1", "a"), encounter("u-3", "b")}),
        Enc::encounterDeleted("u-1", std::nullopt)},
       {"u-3:b"},
       true},
      {"deleting an unknown uuid changes nothing",
       {Enc::syncEncounters({encounter("u-1", "a")}), Enc::encounterDeleted("zz", "s-1")},
       {"u-1:a"},
       false},
      {"deleting before any sync changes nothing",
       {Enc::encounterDeleted("u-1", "s-1")},
       {"absent"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All actions but the last build the before state and the last is reduced alone, so newVersion
    // tells whether that final action produced a new version of models.encounters; every case
    // needs at least one action.
    const auto before = reduce(conversation(), {c.actions.begin(), c.actions.end() - 1});
    const auto after = reduce(before, {c.actions.back()});
    EXPECT_EQ(cached(after), c.expected);
    EXPECT_EQ(test_support::changedFields(before, after).contains("models.encounters"),
              c.newVersion);
  }
}

TEST(ConversationReducersTest, InvalidatingPicturesCopiesInsteadOfChangingSharedRecords) {
  // Event 4 carries an image attachment whose image and url are both set.
  auto picture = std::make_shared<StreamEvent>(*event(4));
  auto attachment = std::make_shared<ImageAttachment>();
  attachment->image = std::make_shared<const ui::Image>();
  attachment->url = "https://img/4";
  picture->metadata = ImageAttachmentContent{attachment};
  const auto state = reduce(conversation(), {E::eventCreated(picture)});
  const auto after = reduce(state, {E::invalidateCachedResources()});
  const auto& held =
      std::get<ImageAttachmentContent>(after.models->streamEvents->findById(4)->metadata);
  EXPECT_EQ(held.attachment->image, nullptr);
  EXPECT_EQ(held.attachment->url, "https://img/4");
  // The attachment from before the invalidation still holds its image, so the reducer wrote a copy
  // with the image cleared and the url kept.
  EXPECT_NE(attachment->image, nullptr) << "the record that earlier states share stays whole";
  EXPECT_EQ(after.models->streamEvents->size(), 1u);
  const auto& open =
      std::get<ImageAttachmentContent>(after.activeStream->events->front()->metadata);
  EXPECT_EQ(open.attachment->image, nullptr) << "the open conversation loses the picture too";
  const auto again = reduce(after, {E::invalidateCachedResources()});
  // A second invalidation finds no picture in the open conversation, so only the model set gets a
  // new version.
  EXPECT_EQ(test_support::changedFields(after, again), std::set<std::string>{"models.streamEvents"})
      << "without pictures on screen the list is not redrawn";
}

}  // namespace
}  // namespace halvoran
