/*
 * Checks how the main reducer chain builds per-person stream cards and patches encounters. Each
 * state starts from `family`, a signed-in patient 1 with dependent 10, whose streams come from
 * `stream`, and runs through `reduce` on one fixed clock. The rebuild cases go through
 * `ReducerCase` and `checkReducerCases`: the fields the last action changes are compared with the
 * expected set, and the cards are compared as sorted lines from `cards`. The other two tests read
 * the shown person's cards directly, and the active encounters of every stream after an encounter
 * action.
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
#include "core/state/encounters/EncountersAction.h"
#include "core/state/models/Models.h"
#include "core/streams/StreamCards.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "model/Patient.h"
#include "support/Layers.h"
#include "support/state/StateDiff.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {
namespace stream_cards_test {

using test_support::EncounterLook;
using test_support::makeStream;
using E = EventStream::Action;
using Enc = Encounters::Action;
using Flag = EventStream::StreamViewStateUpdate;

// One clock for the fixtures and the reducers, so an encounter updated five seconds before `now()`
// is exactly five seconds old when the cards are built.
const test_support::FixedClock kClock;

// A stream of patient 1 named after `id`, with a plan, whose active encounter looks as `look`
// says and was last updated five seconds ago; `edit` adjusts it.
MembershipStream stream(
    const std::string& id, EncounterLook look = EncounterLook::withProvider,
    const std::function<void(MembershipStream&, Encounter*)>& edit = [](auto&, auto*) {}) {
  // The fixture stream is copied by value so the plan fields below can be set without touching
  // what `makeStream` returned.
  MembershipStream s = *makeStream(id, 1, look);
  s.plan.name = "Plan " + id;
  s.plan.config.serviceHours = "9am-5pm";
  s.plan.planLogoURL = "https://logo/" + id;
  // Stays null when the fixture stream has no active encounter, as with `EncounterLook::none`.
  std::shared_ptr<Encounter> encounter;
  if (s.activeEncounter) {
    // The encounter is copied before it is edited, because `activeEncounter` points at a shared
    // object that may also belong to the fixture.
    encounter = std::make_shared<Encounter>(*s.activeEncounter);
    encounter->streamId = id;
    encounter->lastUpdatedAt = kClock.now() - std::chrono::seconds(5);
    if (encounter->provider) {
      // The provider gets the same copy-before-edit treatment; the name, title and image set here
      // are what `kProvider` expects.
      auto provider = std::make_shared<Provider>(*encounter->provider);
      provider->name = "Dr Who";
      provider->title = "Family doctor";
      provider->profileImageUrl = "https://face/who";
      encounter->provider = provider;
    }
  }
  // `edit` receives a null encounter when the look has none, so an edit that dereferences it needs
  // a look that has an encounter. The stream's own edits are applied before the encounter copy
  // replaces `activeEncounter`, so an edit that sets `activeEncounter` on `s` is overwritten.
  edit(s, encounter.get());
  s.activeEncounter = encounter;
  return s;
}

// Patient 1 with `streams` and dependent 10 with `dependentStreams`, signed in.
App::State family(std::vector<MembershipStream> streams,
                  std::vector<MembershipStream> dependentStreams = {}) {
  // The dependent is copied so that its `streams` can be replaced.
  auto dependent = std::make_shared<Dependent>(*test_support::makeDependent(10));
  dependent->streams = std::move(dependentStreams);
  auto patient = std::make_shared<Patient>(*test_support::makePatient(1, {dependent}));
  patient->streams = std::move(streams);
  return test_support::signedIn(patient);
}

// Every action runs at `kClock.now()`, which keeps the "JUST NOW" time label stable.
App::State reduce(App::State state, const std::vector<Action>& actions) {
  return test_support::reduceChain(std::move(state), actions, kClock.now());
}

// Every card as "person/id: header | details | image | assigned | timeSince | flags", flags as
// V (viewed), B (being viewed), M (message), S (scrolled), T (typing), N and the typing notices.
std::vector<std::string> cards(const App::State& state) {
  std::vector<std::string> out;
  for (const auto& [person, list] : state.models->streamViewModels.value()) {
    // A person whose list is empty still produces a line, so a key with no cards shows up
    // differently from a key that is missing.
    if (list.empty()) out.push_back(std::to_string(person) + ": no cards");
    for (const auto& c : list) {
      std::string flags = std::string(c.hasBeenViewedThisSession ? "V" : "") +
                          (c.isBeingViewed ? "B" : "") + (c.messageReceived ? "M" : "") +
                          (c.isScrolledToBottom ? "S" : "") + (c.typing ? "T" : "") +
                          (c.typingNotices ? "N" + std::to_string(c.typingNotices) : "");
      out.push_back(std::to_string(person) + "/" + c.id + ": " + c.header + " | " + c.details +
                    " | " + c.imageUrl + " | " + (c.isAssigned ? "assigned" : "plan") + " | " +
                    c.timeSince.value_or("-") + " | " + flags);
    }
  }
  // The lines are sorted so the comparison does not depend on how the map or each list is ordered.
  std::sort(out.begin(), out.end());
  return out;
}

using Case = test_support::ReducerCase;

// Each case's expected lines are sorted the same way `cards` sorts its output, so the cases can
// list them in any order.
void check(std::vector<Case> cases) {
  // `cases` is taken by value, so sorting here leaves the caller's list unchanged.
  for (auto& c : cases) std::sort(c.shown.begin(), c.shown.end());
  test_support::checkReducerCases(cases, cards, kClock.now());
}

// The red dots and the family list are derived from the cards by the reducers after this one.
const std::set<std::string> kCards = {"models.streamViewModels", "models.redDots"};
// After a rebuild the family list is derived again as well, so a rebuild changes this wider set,
// while a flag update changes only `kCards`.
const std::set<std::string> kRebuilt = {"models.streamViewModels", "models.redDots",
                                        "models.familyPatients"};
const auto kRebuild = App::Action::updateStreamViewModels();
// The provider card of a stream made by `stream`. The title is upper-cased and the five-second age
// reads "JUST NOW". The flags slot at the end is empty, and cases append their expected flags to
// it.
const auto kProvider = "Dr Who | FAMILY DOCTOR | https://face/who | assigned | JUST NOW | ";

TEST(StreamCardsTest, RebuildMakesProviderOrPlanCardsAndKeepsTheViewFlags) {
  check({
      {"one key per person, the patient's streams in order",
       [] {
         // Stream "b" has no encounter, so it shows its plan with no time label. Dependent 10 gets
         // an empty list.
         return family({stream("a"), stream("b", EncounterLook::none)});
       },
       {kRebuild},
       kRebuilt,
       {"1/a: " + std::string(kProvider), "1/b: Plan b | 9AM-5PM | https://logo/b | plan | - | ",
        "10: no cards"}},
      {"a patient without streams has an empty list",
       [] { return family({}, {stream("d")}); },
       {kRebuild},
       kRebuilt,
       {"1: no cards", "10/d: " + std::string(kProvider)}},
      {"a queue status other than assigned shows the plan",
       [] {
         // A queue status of `offHours` is enough to turn an encounter that has a provider back
         // into a plan card.
         return family({stream("a", EncounterLook::withProvider, [](auto& s, auto*) {
           auto queue = std::make_shared<QueueStatus>();
           queue->status = QueueStatus::Status::offHours;
           s.queueStatus = queue;
         })});
       },
       {kRebuild},
       kRebuilt,
       {"1/a: Plan a | 9AM-5PM | https://logo/a | plan | - | ", "10: no cards"}},
      {"a completed encounter shows the plan",
       [] {
         // Setting `completedAt` on the copied encounter turns the card into a plan card.
         return family({stream("a", EncounterLook::withProvider,
                               [](auto&, auto* e) { e->completedAt = kClock.now(); })});
       },
       {kRebuild},
       kRebuilt,
       {"1/a: Plan a | 9AM-5PM | https://logo/a | plan | - | ", "10: no cards"}},
      {"an encounter without a provider shows the plan",
       [] { return family({stream("a", EncounterLook::withoutProvider)}); },
       {kRebuild},
       kRebuilt,
       {"1/a: Plan a | 9AM-5PM | https://logo/a | plan | - | ", "10: no cards"}},
      {"titles and hours are upper-cased beyond ASCII",
       [] {
         // The provider is copied again before it is retitled, so the object made by `stream` is
         // left as it was.
         return family({stream("a", EncounterLook::withProvider,
                               [](auto&, auto* e) {
                                 auto provider = std::make_shared<Provider>(*e->provider);
                                 provider->title = "Médecin généraliste";
                                 e->provider = provider;
                               }),
                        stream("b", EncounterLook::none,
                               [](auto& s, auto*) { s.plan.config.serviceHours = "lun–ven 9h"; })});
       },
       {kRebuild},
       kRebuilt,
       {"1/a: Dr Who | MÉDECIN GÉNÉRALISTE | https://face/who | assigned | JUST NOW | ",
        "1/b: Plan b | LUN–VEN 9H | https://logo/b | plan | - | ", "10: no cards"}},
      {"the view flags and the typing notices survive a rebuild, typing does not",
       [] {
         // Trace of the expected flags: "BSN1" is B from `isBeingViewed`, S from
         // `isScrolledToBottom` and N1 from the single typing notice for Ann. T is missing because
         // the second rebuild drops `typing`. Stream "b" gets no flags.
         return family({stream("a"), stream("b")});
       },
       {kRebuild, E::streamViewStateUpdated("a", Flag::isBeingViewed(true)),
        E::streamViewStateUpdated("a", Flag::isScrolledToBottom(true)),
        E::participantsTyping("a", {"Ann"}, true), kRebuild},
       kRebuilt,
       {"1/a: " + std::string(kProvider) + "BSN1", "1/b: " + std::string(kProvider),
        "10: no cards"}},
      {"a stream under two persons gets the flag in both lists",
       [] { return family({stream("a")}, {stream("a")}); },
       {kRebuild, E::streamViewStateUpdated("a", Flag::messageReceived(true))},
       kCards,
       {"1/a: " + std::string(kProvider) + "M", "10/a: " + std::string(kProvider) + "M"}},
      {"a flag for an unknown stream changes nothing but the version",
       [] { return family({stream("a")}); },
       {kRebuild, E::streamViewStateUpdated("zz", Flag::viewedThisSession(true))},
       kCards,
       {"1/a: " + std::string(kProvider), "10: no cards"}},
      {"no signed-in patient: nothing",
       [] { return App::State(kClock.now()); },
       {kRebuild},
       {},
       {}},
  });
}

// `currentPatientStreamViewModels` falls back to the patient's cards when the chosen dependent has
// none. Dependent 77 has no card list at all, while dependent 10 has one card, "d".
TEST(StreamCardsTest, TheShownPersonsCardsAreTheChosenDependentsElseThePatients) {
  // Each case replaces `currentDependent` after the rebuild, so the cards themselves are the same
  // in every case.
  const auto withDependent = [](std::int64_t id) {
    return [id](App::State& s) { s.currentDependent = Version(test_support::makeDependent(id)); };
  };
  const std::vector<std::pair<std::string, std::function<void(App::State&)>>> cases = {
      {"no dependent chosen: the patient's", [](App::State&) {}},
      {"a dependent with cards: the dependent's", withDependent(10)},
      {"a dependent without cards: the patient's", withDependent(77)},
      {"nobody signed in: none",
       [](App::State& s) { s.currentUser = Version(App::State::UserPtr()); }},
  };
  // Each entry is matched to `cases` by position.
  const std::vector<std::vector<std::string>> expected = {{"a", "b"}, {"d"}, {"a", "b"}, {}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    // Every case starts from a freshly rebuilt state, so a change made by an earlier case cannot
    // leak into the next one.
    auto state = reduce(family({stream("a"), stream("b")}, {stream("d")}), {kRebuild});
    cases[i].second(state);
    std::vector<std::string> ids;
    for (const auto& card : core::currentPatientStreamViewModels(state)) ids.push_back(card.id);
    EXPECT_EQ(ids, expected[i]);
  }
}

// "person/stream:encounter uuid" of every stream of the signed-in patient and the dependents.
std::vector<std::string> activeEncounters(const App::State& state) {
  std::vector<std::string> out;
  // Dereferences the current user, so this helper needs a signed-in state.
  const auto& patient = *state.currentUser.value();
  const auto add = [&](std::int64_t person, const std::vector<MembershipStream>& streams) {
    for (const auto& s : streams) {
      out.push_back(std::to_string(person) + "/" + s.id + ":" +
                    (s.activeEncounter ? s.activeEncounter->uuid : "-"));
    }
  };
  add(patient.id, patient.streams);
  for (const auto& d : patient.dependents) add(d->id, d->streams);
  return out;
}

// A bare encounter carrying only the uuid, stream id and state that the encounter reducers match
// on.
std::shared_ptr<const Encounter> encounter(const std::string& uuid, const std::string& streamId,
                                           Encounter::State state) {
  auto e = std::make_shared<Encounter>();
  e->uuid = uuid;
  e->streamId = streamId;
  e->state = state;
  return e;
}

// Stream "a" belongs to both patient 1 and dependent 10, so each case shows whether the patch
// reaches every person who holds the stream. "enc-a" is the uuid the fixture stream "a" starts
// with.
TEST(StreamCardsTest, EncounterChangesPatchTheStreamListsOfACopiedPatient) {
  using S = Encounter::State;
  struct EncounterCase {
    std::string name;
    Action action;
    std::vector<std::string> expected;
  };
  const EncounterCase cases[] = {
      {"an active encounter becomes the stream's, for every person",
       Enc::encounterCreated(encounter("new", "a", S::active)),
       {"1/a:new", "1/b:-", "10/a:new"}},
      {"a dismissed encounter clears it",
       Enc::encounterCreated(encounter("new", "a", S::dismissed)),
       {"1/a:-", "1/b:-", "10/a:-"}},
      {"a completed encounter clears it",
       Enc::encounterCreated(encounter("new", "a", S::completed)),
       {"1/a:-", "1/b:-", "10/a:-"}},
      {"deleted by uuid", Enc::encounterDeleted("enc-a", "a"), {"1/a:-", "1/b:-", "10/a:-"}},
      {"deleting an unknown uuid changes no stream",
       Enc::encounterDeleted("zz", std::nullopt),
       {"1/a:enc-a", "1/b:-", "10/a:enc-a"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto before =
        reduce(family({stream("a"), stream("b", EncounterLook::none)}, {stream("a")}), {kRebuild});
    // The patient pointer is kept to show that the reduced state points at a new patient object.
    const auto patientBefore = before.currentUser.value();
    const auto after = reduce(before, {c.action});
    EXPECT_EQ(activeEncounters(after), c.expected);
    const auto changed = test_support::changedFields(before, after);
    EXPECT_TRUE(changed.contains("currentUser"));
    // Encounter actions change only the user. The cards stay stale until `updateStreamViewModels`
    // runs again.
    EXPECT_FALSE(changed.contains("models.streamViewModels")) << "the cards wait for a rebuild";
    // The state from before the action still reports the original encounters, so the reducer
    // copies the patient rather than editing the shared one.
    EXPECT_EQ(activeEncounters(before),
              (std::vector<std::string>{"1/a:enc-a", "1/b:-", "10/a:enc-a"}))
        << "the earlier state's patient is not changed in place";
    EXPECT_NE(after.currentUser.value(), patientBefore);
  }
}

}  // namespace stream_cards_test
}  // namespace
}  // namespace halvoran
