/*
 * Checks the equality of App, EventStream, Video and Encounters actions against tables of pairs.
 * Each EqualityCase names two actions and whether they should compare equal; expectTable checks
 * that answer in both orders and checks that the left action equals itself. The small builders set
 * only the fields a row varies, such as an id, a local id or a uuid. Each row therefore shows
 * which part of a payload takes part in the comparison and which part is ignored.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/state/app/AppAction.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/encounters/EncountersAction.h"
#include "core/state/video/VideoAction.h"
#include "model/Customer.h"
#include "model/Encounter.h"
#include "model/StreamEvent.h"
#include "model/VideoSession.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"

namespace halvoran {
namespace {

// name labels the failure message; equal is the expected result of left == right.
template <class A>
struct EqualityCase {
  std::string name;
  A left;
  A right;
  bool equal;
};

template <class A>
void expectTable(const std::vector<EqualityCase<A>>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal) << c.name;
    EXPECT_EQ(c.right == c.left, c.equal) << c.name << " (swapped)";
    EXPECT_TRUE(c.left == c.left) << c.name << " (reflexive)";
  }
}

// Copies the fixture patient for the id and overrides only the user type, so two calls with the
// same arguments give distinct objects with the same contents.
std::shared_ptr<const Patient> user(std::int64_t id, UserType type = UserType::patient) {
  auto p = std::make_shared<Patient>(*test_support::makePatient(id));
  p->type = type;
  return p;
}

// Only id and name are set; the rows vary the name to show that only the id counts.
std::shared_ptr<const Customer> customer(std::int64_t id, std::string name) {
  auto c = std::make_shared<Customer>();
  c->id = id;
  c->name = std::move(name);
  return c;
}

// A pointer payload compared with nullptr differs, while two null payloads compare equal.
TEST(AppActionEqualityTest, ComparesWhatIdentifiesEachPayload) {
  using A = App::Action;
  // e2 differs from e1 only in its HTTP status and field errors, and e3 only in its message, so
  // accessDenied ignores the first two while error compares the third.
  const CError e1{"T", HTTPStatus::unknown, "M", std::nullopt};
  const CError e2{"T", HTTPStatus::forbidden, "M", FieldErrors{{"f", {"x"}}}};
  const CError e3{"T", HTTPStatus::unknown, "other", std::nullopt};
  // otherConfig differs only in its user-agent prefix and still compares equal; debugConfig
  // differs in log level and does not.
  auto config = std::make_shared<HalvoranConfig>();
  auto otherConfig = std::make_shared<HalvoranConfig>();
  otherConfig->setUserAgentPrefix("X");
  auto debugConfig = std::make_shared<HalvoranConfig>();
  debugConfig->setLogLevel(HalvoranLogLevel::debug);
  using Reg = App::DeviceTokenRegistration;
  // Registration bytes, launch-option contents and in-app notice ids are ignored: those rows
  // compare the case, or whether the payload is present.
  expectTable<A>({
      {"accessGranted same id and type", A::accessGranted(user(1)), A::accessGranted(user(1)),
       true},
      {"accessGranted other type", A::accessGranted(user(1)),
       A::accessGranted(user(1, UserType::provider)), false},
      {"accessGranted both without user", A::accessGranted(nullptr), A::accessGranted(nullptr),
       true},
      {"accessGranted one without user", A::accessGranted(user(1)), A::accessGranted(nullptr),
       false},
      {"updateCurrentUser same id and type", A::updateCurrentUser(user(1)),
       A::updateCurrentUser(user(1)), true},
      {"updateCurrentUser other id", A::updateCurrentUser(user(1)), A::updateCurrentUser(user(2)),
       false},
      {"updateCurrentUser other type", A::updateCurrentUser(user(1)),
       A::updateCurrentUser(user(1, UserType::provider)), false},
      {"accessDenied ignores status and field errors", A::accessDenied(e1), A::accessDenied(e2),
       true},
      {"error compares the message", A::error(e1), A::error(e3), false},
      {"register equals register whatever the bytes",
       A::deviceTokenStateChanged(Reg::register_({1})),
       A::deviceTokenStateChanged(Reg::register_({2})), true},
      {"register never equals none", A::deviceTokenStateChanged(Reg::register_({1})),
       A::deviceTokenStateChanged(Reg::none()), false},
      {"reachability unknown vs false", A::reachabilityChanged(std::nullopt),
       A::reachabilityChanged(false), false},
      {"reachability the same flag", A::reachabilityChanged(true), A::reachabilityChanged(true),
       true},
      {"active states", A::appChangedActive(App::AppActiveState::active),
       A::appChangedActive(App::AppActiveState::inactive), false},
      {"video pending ids", A::videoNotificationPending("a"), A::videoNotificationPending("b"),
       false},
      {"labs pending id vs none", A::labsNotificationPending("a"),
       A::labsNotificationPending(std::nullopt), false},
      {"message pending ids", A::messageNotificationPending("a"),
       A::messageNotificationPending("b"), false},
      {"message pending both absent", A::messageNotificationPending(std::nullopt),
       A::messageNotificationPending(std::nullopt), true},
      {"in-app pending ignores ids", A::inAppNotificationPending("a"),
       A::inAppNotificationPending("b"), true},
      {"launch options by presence", A::configureLaunchOptions(App::LaunchOptions{{"k", 1}}),
       A::configureLaunchOptions(App::LaunchOptions{}), true},
      {"launch options present vs absent", A::configureLaunchOptions(App::LaunchOptions{}),
       A::configureLaunchOptions(std::nullopt), false},
      {"config by its equality", A::configUpdated(config), A::configUpdated(otherConfig), true},
      {"config differing in log level", A::configUpdated(config), A::configUpdated(debugConfig),
       false},
      {"updateDependent by id", A::updateDependent(test_support::makeDependent(3, "a")),
       A::updateDependent(test_support::makeDependent(3, "b")), true},
      {"updateDependent other id", A::updateDependent(test_support::makeDependent(3)),
       A::updateDependent(test_support::makeDependent(4)), false},
      {"updateCustomer by id", A::updateCustomer(customer(5, "a")),
       A::updateCustomer(customer(5, "b")), true},
      {"updateCustomer other id", A::updateCustomer(customer(5, "a")),
       A::updateCustomer(customer(6, "a")), false},
      {"updateCustomer absent vs present", A::updateCustomer(nullptr),
       A::updateCustomer(customer(5, "a")), false},
      {"updateCurrentDependent absent vs present", A::updateCurrentDependent(nullptr),
       A::updateCurrentDependent(test_support::makeDependent(3)), false},
      {"notification counts by map", A::updateNotificationCount({{"1", 1}}),
       A::updateNotificationCount({{"1", 2}}), false},
      {"payload-less cases", A::logOut(), A::logOut(), true},
      {"different cases", A::logOut(), A::loggedOut(), false},
      {"navigate flags", A::navigateToLabsNext(true), A::navigateToLabsNext(false), false},
      {"notification centre flags", A::navigateToNotificationCenterNext(true),
       A::navigateToNotificationCenterNext(true), true},
  });
}

// Only id and localId are set, the two fields the event rows vary.
std::shared_ptr<const StreamEvent> event(std::int64_t id, std::string localId) {
  auto e = std::make_shared<StreamEvent>();
  e->id = id;
  e->localId = std::move(localId);
  return e;
}

TEST(EventStreamActionEqualityTest, ComparesWhatIdentifiesEachPayload) {
  using A = EventStream::Action;
  using U = EventStream::StreamViewStateUpdate;
  // A loaded page compares its set of ids regardless of order or localIds, plus its last-page
  // flag. A created event matches by id, or by localId when a server copy meets its local one.
  // Typing names keep their order, so the same names swapped differ. updateStream rows differ only
  // in makeStream's second argument and still compare equal.
  expectTable<A>({
      {"page ids in any order",
       A::serverLoadedEvents({event(3, "c"), event(1, "a"), event(2, "b")}, true),
       A::serverLoadedEvents({event(1, "x"), event(2, "y"), event(3, "z")}, true), true},
      {"page last-page flag", A::serverLoadedEvents({event(1, "a")}, true),
       A::serverLoadedEvents({event(1, "a")}, false), false},
      {"page with an extra event", A::serverLoadedEvents({event(1, "a")}, true),
       A::serverLoadedEvents({event(1, "a"), event(2, "b")}, true), false},
      {"local events by localId", A::eventCreated(event(0, "l")), A::eventCreated(event(0, "l")),
       true},
      {"server events by id", A::eventCreated(event(5, "l1")), A::eventCreated(event(5, "l2")),
       true},
      {"server and local copy by localId", A::eventCreated(event(5, "l")),
       A::eventCreated(event(0, "l")), true},
      {"deleted events differ", A::eventDeleted(event(5, "a")), A::eventDeleted(event(6, "b")),
       false},
      {"eventDeletedBy ids", A::eventDeletedBy(1), A::eventDeletedBy(2), false},
      {"setActiveStream same id", A::setActiveStream("s"), A::setActiveStream("s"), true},
      {"setActiveStream id vs none", A::setActiveStream("s"), A::setActiveStream(std::nullopt),
       false},
      {"setActiveStream both none", A::setActiveStream(std::nullopt),
       A::setActiveStream(std::nullopt), true},
      {"typing names keep their order", A::participantsTyping("s", {"A", "B"}, true),
       A::participantsTyping("s", {"B", "A"}, true), false},
      {"view update value", A::streamViewStateUpdated("s", U::isBeingViewed(true)),
       A::streamViewStateUpdated("s", U::isBeingViewed(false)), false},
      {"view update case", A::streamViewStateUpdated("s", U::isBeingViewed(true)),
       A::streamViewStateUpdated("s", U::viewedThisSession(true)), false},
      {"updateStream by id", A::updateStream(test_support::makeStream("s", 1)),
       A::updateStream(test_support::makeStream("s", 2)), true},
      {"case alone", A::makeRequest(), A::makeRequest(), true},
      {"different cases", A::reset(), A::invalidateCachedResources(), false},
  });
}

TEST(VideoAndEncounterActionEqualityTest, ComparesWhatIdentifiesEachPayload) {
  // Sessions are built with only an id, which is all createSession compares in these rows.
  auto session = [](std::int64_t id) {
    auto s = std::make_shared<VideoSession>();
    s->id = id;
    return s;
  };
  using V = Video::Action;
  // An invitation compares all of its texts: changing only the third one makes the actions differ.
  expectTable<V>({
      {"invitations by their texts", V::videoNowInitiated({"s", "p", "n"}),
       V::videoNowInitiated({"s", "p", "x"}), false},
      {"sessions by id", V::createSession(session(1)), V::createSession(session(1)), true},
      {"sessions with other ids", V::createSession(session(1)), V::createSession(session(2)),
       false},
      {"different cases", V::endSession(), V::triggerBackgroundVideoCheck(), false},
  });
  // Encounters carry only a uuid. syncEncounters compares uuids position by position, so the same
  // uuids reordered, or a list of another length, differ. encounterDeleted ignores the stream id.
  auto encounter = [](std::string uuid) {
    auto e = std::make_shared<Encounter>();
    e->uuid = std::move(uuid);
    return e;
  };
  using E = Encounters::Action;
  expectTable<E>({
      {"sync by uuids in position", E::syncEncounters({encounter("a"), encounter("b")}),
       E::syncEncounters({encounter("a"), encounter("b")}), true},
      {"sync in another order", E::syncEncounters({encounter("a"), encounter("b")}),
       E::syncEncounters({encounter("b"), encounter("a")}), false},
      {"sync of another length", E::syncEncounters({encounter("a")}), E::syncEncounters({}), false},
      {"deleted ignores the stream id", E::encounterDeleted("a", "s1"),
       E::encounterDeleted("a", "s2"), true},
      {"created by uuid", E::encounterCreated(encounter("a")), E::encounterCreated(encounter("b")),
       false},
  });
}

}  // namespace
}  // namespace halvoran
