/*
 * Tests the reducers beside the root one: red dots, the family member list, the cached stream set,
 * video state and active-stream lookup. Most tests build a signed-in family from fixtures (patient
 * 1 with dependents 10 and 11), pass an action to a reducer's handle, and check either the
 * resulting values or exactly which fields changed. The unread rule of a card and the parsing of
 * count keys are tested directly through their functions.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "core/state/cache/CacheAction.h"
#include "core/state/cache/CacheReducer.h"
#include "core/state/conversation/ActiveStreamReducer.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/state/models/FamilyPatientReducer.h"
#include "core/state/models/Models.h"
#include "core/state/models/RedDotsReducer.h"
#include "core/state/video/VideoAction.h"
#include "core/state/video/VideoReducer.h"
#include "model/VideoSession.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {

using test_support::CardFlags;
using test_support::EncounterLook;
using test_support::makeCard;
using test_support::makeDependent;
using test_support::makePatient;
using test_support::signedIn;
using Dots = std::map<std::int64_t, bool>;

// Patient 1 with dependents 10 and 11.
App::State family(std::shared_ptr<const Dependent> chosen = nullptr) {
  // A null chosen dependent means the patient is the active member.
  return signedIn(makePatient(1, {makeDependent(10), makeDependent(11)}), std::move(chosen));
}

// Fills in cards by owner id, unread counts, and earlier per-member marks. Both flags of the
// earlier RedDots start false, so every case shows what the reducer itself sets.
App::State withCards(App::State state, Models::StreamViewModels cards, UnreadCounts counts = {},
                     Dots oldDots = {}) {
  state.models.edit().streamViewModels = Version(std::move(cards));
  state.notificationCounts = std::make_shared<const UnreadCounts>(std::move(counts));
  state.models.edit().redDots = Version(RedDots{false, false, std::move(oldDots)});
  return state;
}

// Only a card whose encounter has a provider can show a dot; for those cards, the four view flags
// decide.
TEST(CardUnreadActivityTest, FollowsEncounterAndViewFlags) {
  struct Case {
    std::string name;
    EncounterLook look;
    CardFlags flags;
    bool unread;
  };
  const Case cases[] = {
      {"fresh card with a provider", EncounterLook::withProvider, {}, true},
      {"no active encounter", EncounterLook::none, {}, false},
      {"patient still waiting", EncounterLook::waiting, {}, false},
      {"no provider", EncounterLook::withoutProvider, {}, false},
      {"viewed, nothing new", EncounterLook::withProvider, {true, false, false, false}, false},
      {"viewed with a new message", EncounterLook::withProvider, {true, false, true, false}, true},
      {"on screen at the end", EncounterLook::withProvider, {false, true, false, true}, false},
      {"on screen not at the end", EncounterLook::withProvider, {false, true, false, false}, true},
      {"viewed, on screen scrolled up, a new message",
       EncounterLook::withProvider,
       {true, true, true, false},
       true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(makeCard("s", 1, c.look, c.flags).showRedDot(), c.unread) << c.name;
}

// In the expected RedDots, the first flag is the family dot, the second is the global dot, and the
// map holds per-member marks, as the case names below show.
struct DotsCase {
  std::string name;
  App::State given;
  RedDots expected;
};

// Example: dependent 10's unread card gives marks {1 false, 10 true} and both flags. The patient's
// own card sets only the global flag and records 1 as false. Count keys are decimal ids, so "1"
// under the active patient sets only the global dot, "11" sets the family dot and marks 11, and
// "abc" becomes id 0.
TEST(RedDotsReducerTest, CardAndCountPasses) {
  const auto unread = [](const char* id, std::int64_t owner) { return makeCard(id, owner); };
  const DotsCase cases[] = {
      {"a dependent's unread card marks the dependent and both buttons",
       withCards(family(), {{1, {}}, {10, {unread("a", 10)}}}),
       {true, true, Dots{{1, false}, {10, true}}}},
      {"the active patient's own card sets only the global dot",
       withCards(family(), {{1, {unread("a", 1)}}}),
       {false, true, Dots{{1, false}}}},
      {"a count under the active patient sets the global dot without cards",
       withCards(family(), {}, {{"1", 3}}),
       {false, true, Dots{}}},
      {"another member's count sets the family dot",
       withCards(family(), {}, {{"11", 2}, {"1", 0}}),
       {true, false, Dots{{11, true}}}},
      {"a key that is not a number stands for id 0",
       withCards(family(), {}, {{"abc", 1}}),
       {true, false, Dots{{0, true}}}},
      {"an old mark stays when some card is unread, even with a zero count",
       withCards(family(), {{10, {unread("a", 10)}}}, {{"11", 0}}, {{11, true}}),
       {true, true, Dots{{10, true}, {11, true}}}},
      {"an old mark clears when no card is unread",
       withCards(family(), {}, {{"11", 0}}, {{11, true}}),
       {false, false, Dots{{11, false}}}},
      {"with a dependent chosen, the patient's card marks the patient",
       withCards(family(makeDependent(10)), {{1, {unread("a", 1)}}}),
       {true, true, Dots{{1, true}}}},
  };
  const RedDotsReducer reducer;
  for (const auto& c : cases) {
    const auto after = reducer.handle(App::Action::updateStreamViewModels(), c.given);
    EXPECT_EQ(after.models->redDots.value(), c.expected) << c.name;
  }
}

// Each listed action recomputes exactly models.redDots. logOut and an event-stream reset change
// nothing, and so does a signed-out state, even with unread cards present.
TEST(RedDotsReducerTest, RecomputesOnlyAfterItsActionsAndOnlyWithASignedInPatient) {
  const RedDotsReducer reducer;
  const auto given = withCards(family(), {{10, {makeCard("a", 10)}}});
  const std::vector<halvoran::Action> recomputing = {
      App::Action::updateCurrentUser(makePatient(1)),
      App::Action::updateCurrentDependent(nullptr),
      App::Action::updateDependent(makeDependent(10)),
      App::Action::updateNotificationCount({}),
      App::Action::updateStreamViewModels(),
      EventStream::Action::streamViewStateUpdated(
          "a", EventStream::StreamViewStateUpdate::isBeingViewed(true))};
  for (const auto& action : recomputing) {
    EXPECT_EQ(test_support::changedFields(given, reducer.handle(action, given)),
              std::set<std::string>{"models.redDots"})
        << action.description();
  }
  for (const halvoran::Action& action :
       {halvoran::Action(App::Action::logOut()), halvoran::Action(EventStream::Action::reset())}) {
    EXPECT_TRUE(test_support::changedFields(given, reducer.handle(action, given)).empty());
  }
  const auto signedOut =
      withCards(App::State(test_support::FixedClock().now()), {{10, {makeCard("a", 10)}}});
  EXPECT_TRUE(test_support::changedFields(
                  signedOut, reducer.handle(App::Action::updateStreamViewModels(), signedOut))
                  .empty());
}

// A key must be an optional single sign followed only by digits, and must fit the type. An empty
// key, a leading space, a doubled sign, trailing letters or an overflow all give 0.
TEST(RedDotsReducerTest, CountKeysReadAsSignedDecimals) {
  const std::pair<std::string, std::int64_t> cases[] = {
      {"42", 42}, {"+42", 42}, {"-7", -7}, {"", 0},
      {"4a", 0},  {"+-4", 0},  {" 4", 0},  {"99999999999999999999", 0}};
  for (const auto& [key, id] : cases) EXPECT_EQ(patientIdOfCountKey(key), id) << key;
}

// The list leaves out the active member. With the patient active, the rows are 10 and 11; with
// dependent 10 chosen, they are 1 and 11. Each row's dot comes from the redDots marks, and a
// member without a mark (10) shows false.
TEST(FamilyPatientReducerTest, ListsTheMembersOtherThanTheActiveOneWithTheirDots) {
  struct Case {
    std::string name;
    App::State given;
    std::vector<std::pair<std::int64_t, bool>> rows;
  };
  auto dotted = [](App::State s) {
    s.models.edit().redDots = Version(RedDots{false, false, Dots{{1, true}, {11, true}}});
    return s;
  };
  const Case cases[] = {
      {"patient active: only the dependents", dotted(family()), {{10, false}, {11, true}}},
      {"dependent chosen: the patient and the others",
       dotted(family(makeDependent(10))),
       {{1, true}, {11, true}}},
  };
  const FamilyPatientReducer reducer;
  for (const auto& c : cases) {
    const auto after = reducer.handle(App::Action::updateCurrentDependent(nullptr), c.given);
    std::vector<std::pair<std::int64_t, bool>> rows;
    for (const auto& row : after.models->familyPatients.value())
      rows.emplace_back(row.id, row.showRedDot);
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  const auto given = dotted(family());
  // Count updates and stream view-state updates, which recompute red dots, do not rebuild this
  // list; only the four listed actions do.
  const std::vector<halvoran::Action> rebuilding = {
      App::Action::updateCurrentUser(makePatient(1)), App::Action::updateCurrentDependent(nullptr),
      App::Action::updateDependent(makeDependent(10)), App::Action::updateStreamViewModels()};
  for (const auto& action : rebuilding) {
    EXPECT_EQ(test_support::changedFields(given, reducer.handle(action, given)),
              std::set<std::string>{"models.familyPatients"})
        << action.description();
  }
  for (const halvoran::Action& action :
       {halvoran::Action(App::Action::updateNotificationCount({})),
        halvoran::Action(EventStream::Action::streamViewStateUpdated(
            "a", EventStream::StreamViewStateUpdate::isBeingViewed(true))),
        halvoran::Action(App::Action::logOut())}) {
    EXPECT_TRUE(test_support::changedFields(given, reducer.handle(action, given)).empty())
        << action.description();
  }
  const App::State signedOut(test_support::FixedClock().now());
  EXPECT_TRUE(test_support::changedFields(
                  signedOut, reducer.handle(App::Action::updateStreamViewModels(), signedOut))
                  .empty());
}

// cacheStream adds ids to a shared set. A websocket disconnect empties the set and also clears
// activeStream.allLoaded.
TEST(CacheReducerTest, RemembersLoadedStreamsUntilTheChannelDrops) {
  const CacheReducer reducer;
  auto state = family();
  state = reducer.handle(Cache::Action::cacheStream("a"), state);
  const auto shared = state.cachedEventStreams;
  state = reducer.handle(Cache::Action::cacheStream("a"), state);
  // Compares pointers: adding an id already present keeps the same set object.
  EXPECT_EQ(state.cachedEventStreams, shared) << "adding a present id changes nothing";
  state = reducer.handle(Cache::Action::cacheStream("b"), state);
  EXPECT_EQ(*state.cachedEventStreams, (std::set<std::string>{"a", "b"}));
  state.activeStream.edit().allLoaded = true;
  state = reducer.handle(App::Action::webSocketDisconnected(), state);
  EXPECT_TRUE(state.cachedEventStreams->empty());
  EXPECT_FALSE(state.activeStream->allLoaded);
}

// Each step runs on the previous step's result, so each expected change set is measured against
// the state just before it. logOut changes nothing here.
TEST(VideoReducerTest, KeepsInvitationSessionAndBackgroundCheck) {
  const VideoReducer reducer;
  auto session = std::make_shared<VideoSession>();
  session->id = 5;
  const VideoNowData invitation{"s1", "Dr. A", "Pat"};
  struct Step {
    halvoran::Action action;
    std::set<std::string> changes;
  };
  const Step steps[] = {
      {Video::Action::videoNowInitiated(invitation), {"models.videoNowSession"}},
      {Video::Action::createSession(session), {"activeVideoSession"}},
      {Video::Action::triggerBackgroundVideoCheck(), {"backgroundVideoCheckRequired"}},
      {Video::Action::completeBackgroundVideoCheck(), {"backgroundVideoCheckRequired"}},
      {Video::Action::endSession(), {"models.videoNowSession", "activeVideoSession"}},
      {App::Action::logOut(), {}},
  };
  auto state = family();
  for (const auto& step : steps) {
    const auto after = reducer.handle(step.action, state);
    EXPECT_EQ(test_support::changedFields(state, after), step.changes) << step.action.description();
    // After createSession, the earlier video-now invitation must still be stored.
    if (step.action.as<Video::Action>() &&
        step.action.as<Video::Action>()->as<Video::Action::CreateSession>()) {
      EXPECT_EQ(after.models->videoNowSession.value(), invitation) << "the invitation stays";
    }
    state = after;
  }
  EXPECT_FALSE(state.activeVideoSession);
  EXPECT_FALSE(state.models->videoNowSession.value());
  EXPECT_FALSE(state.backgroundVideoCheckRequired.value());
}

// The lookup searches every member's card list. An absent id, an unknown id or empty models all
// give no stream.
TEST(ActiveStreamReducerTest, FindsAStreamAmongEveryMembersCards) {
  Models models;
  models.streamViewModels = Version(Models::StreamViewModels{
      {1, {makeCard("a", 1), makeCard("b", 1)}}, {10, {makeCard("c", 10)}}});
  EXPECT_EQ(ActiveStreamReducer::stream("c", models)->id, "c");
  EXPECT_EQ(ActiveStreamReducer::stream("b", models)->id, "b");
  EXPECT_FALSE(ActiveStreamReducer::stream(std::nullopt, models));
  EXPECT_FALSE(ActiveStreamReducer::stream("z", models));
  EXPECT_FALSE(ActiveStreamReducer::stream("a", Models{}));
}

}  // namespace
}  // namespace halvoran
