// Answers that arrive after the patient who asked has signed out (the next one signed in, or the
// log-out only asked for).
#include <boost/json.hpp>

#include "EffectsFixture.h"
#include "NotificationListCall.h"
#include "core/effects/EventStreamEffects.h"
#include "core/effects/ProfileEffects.h"
#include "core/effects/RecordsEffects.h"
#include "core/effects/SessionEffects.h"
#include "core/effects/VideoEffects.h"
#include "core/state/conversation/EventStreamState.h"
#include "core/storage/SecStore.h"
#include "model/Patient.h"
#include "model/PatientGoals.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/model/Fixtures.h"
#include "support/net/HeldURLSession.h"
#include "support/net/TokenFixtures.h"
#include "support/state/StateFixtures.h"

namespace halvoran::testing_effects {
namespace {

namespace bj = boost::json;
using testing_net::httpAnswer;
using Done = std::function<void()>;

// Patient 202 as the profile answers them.
std::string nextPatient() {
  auto patient = bj::parse(fixtures::kPatient).as_object();
  patient["id"] = 202;
  patient["credential_id"] = 9002;
  patient["name"] = "Grace Hopper";
  return bj::serialize(patient);
}

std::string eventsPage() {
  return bj::serialize(
      bj::object{{"data", bj::array{bj::parse(fixtures::kEvent)}}, {"links", {{"next", 2}}}});
}

// The log-out's completion as the session gateway gives it: forget the token and credential the
// log-out was signed with; then `then`.
Done forgettingItsToken(
    const DI& di, Done then = [] {}) {
  const auto& secure = di.resolve(DI::Name::secStore);
  return [secure, token = secure->jwt(), credential = secure->credential(), then] {
    secure->forget(token, credential);
    then();
  };
}

// Every request waits until the test answers it, so an answer can be kept back past a log-out.
class EndedSessionTest : public EffectsTest {
 protected:
  // Starts over from `state` with every request held.
  void start(App::State state) {
    reset(std::move(state));
    held_ = std::make_shared<testing_net::HeldURLSession>(session_);
    service_ = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
        held_, runtime_->scheduler(), runtime_->globalQueue()));
    service_->setDefaultFailureCallback(
        [store = store_](const CError& error) { store->dispatch(App::Action::error(error)); });
    container_ = test_support::makeEffectContainer(runtime_, store_, service_);
  }

  // Patient 101 signed in, stream "s-1" open.
  App::State firstPatient() const {
    auto state = test_support::signedIn(test_support::makePatient(101));
    state.activeStream = EventStream::State(test_support::makeStream("s-1", 101));
    return state;
  }

  // Runs the test's queues and the store's until neither has work left.
  void settle() {
    while (runtime_->runUntilIdle() + storeRuntime_->runUntilIdle() > 0) {
    }
  }

  void answerLast(net::DataResult answer) {
    ASSERT_GT(held_->held(), 0u);
    held_->answer(held_->held() - 1, std::move(answer));
    settle();
  }

  // The log-out as the session gateway runs it: the session's DELETE, whose answer resets the
  // state and then empties the secure store.
  void logOut() {
    store_->dispatch(App::Action::logOut());
    settle();
    endSession();
  }

  // The DELETE of a log-out whose action is already reduced, answered at once.
  void endSession() {
    core::destroySession(*container_, ports_, forgettingItsToken(*container_));
    settle();
    answerLast(httpAnswer(204));
  }

  // The next patient's configuration (a token and credential of their own) and sign-in; what the
  // sign-in heard.
  std::vector<core::SignInOutcome> signInNext() {
    const auto secure = container_->resolve(DI::Name::secStore);
    secure->setJwt(std::make_shared<const HalvoranJWT>(
        testing_net::tokenWithRoot("https://api.example.test/")));
    secure->setCredential(std::make_shared<const SDKCredential>(
        SDKCredential{"the next patient's secret", testing_net::signerCertificate()}));
    std::vector<core::SignInOutcome> heard;
    core::authenticateCurrentUser(
        *container_, ports_, [&heard](core::SignInOutcome outcome) { heard.push_back(outcome); });
    settle();
    if (held_->held() == 2) answerLast(httpAnswer(200, nextPatient()));
    return heard;
  }

  std::shared_ptr<testing_net::HeldURLSession> held_;
};

struct Case {
  std::string name;
  std::function<void(const DI&, const core::EffectPorts&, Done)> effect;
  net::DataResult answer;
  bool signedInBefore = true;
  // Sent by 101's log-out after its action; the session's DELETE (another, for the log-out row:
  // two log-outs in a row) is answered before 202 signs in.
  bool byTheLogOut = false;
};

// Effects of patient 101, each with the answer its request gets.
std::vector<Case> effectsOfTheFirstPatient() {
  using Ports = core::EffectPorts;
  return {
      {"101's sign-in",
       [](const DI& di, const Ports& ports, Done done) {
         core::authenticateCurrentUser(di, ports, [done](core::SignInOutcome) { done(); });
       },
       httpAnswer(200, std::string(fixtures::kPatient)), false},
      {"the profile",
       [](const DI& di, const Ports& ports, Done done) {
         core::fetchCurrentUser(di, ports, [done](bool) { done(); });
       },
       httpAnswer(200, std::string(fixtures::kPatient))},
      {"the open stream and the cards",
       [](const DI& di, const Ports& ports, Done done) {
         core::fetchActiveStream(di, ports, done);
       },
       httpAnswer(200, std::string(fixtures::kStream))},
      {"a page of events",
       [](const DI& di, const Ports& ports, Done done) { core::fetchEvents(di, ports, done); },
       httpAnswer(200, eventsPage())},
      {"a page of notifications",
       [](const DI& di, const Ports& ports, Done done) {
         fetchNotificationList(di, ports, 101, nullptr, [done](bool) { done(); });
       },
       httpAnswer(200, R"({"data": [], "links": {}})")},
      {"a page of notifications that fails loudly",
       [](const DI& di, const Ports& ports, Done done) {
         fetchNotificationList(di, ports, 101, nullptr, [done](bool) { done(); });
       },
       httpAnswer(500)},
      {"the goals, failing loudly",
       [](const DI& di, const Ports& ports, Done done) {
         core::fetchGoals(di, ports, 101, nullptr,
                          [done](const std::optional<model::PatientGoals>&) { done(); });
       },
       httpAnswer(500)},
      {"a video visit that cannot start",
       [](const DI& di, const Ports& ports, Done done) {
         core::startVideoSession(di, ports, "s-1", done);
       },
       httpAnswer(500)},
      {"the profile update's notice",
       [](const DI& di, const Ports& ports, Done done) {
         core::updateProfile(di, ports, {params({{"first_name", "Ada"}}), {}}, false,
                             [done](const auto&) { done(); });
       },
       httpAnswer(200, std::string(fixtures::kPatient))},
      {"the unread counts",
       [](const DI& di, const Ports& ports, Done done) {
         core::fetchNotificationCount(di, ports, 101, done);
       },
       httpAnswer(200, R"({"counts": {"101": 3}})")},
      {"101's log-out, with the reset and the forgetting of the token",
       [](const DI& di, const Ports& ports, Done done) {
         core::destroySession(di, ports, forgettingItsToken(di, done));
       },
       httpAnswer(204), true, true},
      {"the unregistration of 101's device token",
       [](const DI& di, const Ports& ports, Done done) {
         const auto& secure = di.resolve(DI::Name::secStore);
         core::deregisterDeviceToken(di, ports, "0a0b", *secure->jwt(),
                                     secure->credential()->sharedSecret, done);
       },
       httpAnswer(204), true, true},
  };
}

// Whatever effect of patient 101 answers after 101 signed out and 202 signed in, the answer is
// applied nowhere: no action reaches the store, 202's state stays as it was, no error (so no
// alert), no HUD, no announcement, no navigation and no host call; the caller hears nothing.
TEST_F(EndedSessionTest, AnAnswerOfTheEndedSessionChangesNothingOfTheNext) {
  for (const auto& c : effectsOfTheFirstPatient()) {
    SCOPED_TRACE(c.name);
    start(c.signedInBefore ? firstPatient() : App::State::initial(*runtime_->dateProvider()));
    if (c.byTheLogOut) {
      store_->dispatch(App::Action::logOut());
      settle();
    }
    bool heard = false;
    c.effect(*container_, ports_, [&heard] { heard = true; });
    settle();
    ASSERT_EQ(held_->held(), 1u) << "the effect's request is on its way";

    c.byTheLogOut ? endSession() : logOut();
    ASSERT_EQ(signInNext(), std::vector{core::SignInOutcome::signedIn});
    ASSERT_EQ(state().currentUser.value()->id, 202);
    const auto next = store_->state();
    const auto secure = container_->resolve(DI::Name::secStore);
    const auto token = secure->jwt();
    const auto credential = secure->credential();
    const auto actionsBefore = actions();
    calls_.clear();

    answerLast(c.answer);
    runtime_->advance(std::chrono::seconds(30));
    settle();

    EXPECT_FALSE(heard) << "the caller shows nothing of it";
    EXPECT_EQ(actions(), actionsBefore) << "nothing reaches the store";
    EXPECT_EQ(store_->state(), next) << "202's state is as it was";
    EXPECT_FALSE(state().error) << "no alert";
    EXPECT_EQ(calls_, Calls{}) << "no HUD, announcement, navigation or host call";
    EXPECT_EQ(secure->jwt(), token) << "202's token is kept";
    EXPECT_EQ(secure->credential(), credential) << "202's credential is kept";
  }
}

// The host asks for 101's log-out while the store's queue is still busy, and the answer of an
// effect of 101 comes before the store has reduced the log-out: the session ended at the host's
// call, so the answer is heard nowhere (no host call, no HUD, no announcement, no navigation, no
// callback) and nothing it dispatches reaches the store; then the log-out is reduced alone.
TEST_F(EndedSessionTest, AnAnswerBetweenTheLogOutsDispatchAndItsReductionIsHeardNowhere) {
  for (const auto& c : effectsOfTheFirstPatient()) {
    if (c.byTheLogOut) continue;  // sent only once the log-out is reduced
    SCOPED_TRACE(c.name);
    storeRuntime_ = platform::Runtime::makeManual();
    start(c.signedInBefore ? firstPatient() : App::State::initial(*runtime_->dateProvider()));
    bool heard = false;
    c.effect(*container_, ports_, [&heard] { heard = true; });
    settle();
    ASSERT_EQ(held_->held(), 1u) << "the effect's request is on its way";
    const auto access = state().access.value();
    const auto actionsBefore = actions();
    calls_.clear();

    store_->dispatch(App::Action::logOut());
    held_->answer(0, c.answer);
    runtime_->advance(std::chrono::seconds(30));
    EXPECT_EQ(state().access.value(), access) << "the log-out still waits for the store's queue";
    EXPECT_FALSE(heard) << "the caller shows nothing of it";
    EXPECT_EQ(calls_, Calls{}) << "no HUD, announcement, navigation or host call";

    settle();
    EXPECT_FALSE(heard);
    EXPECT_EQ(calls_, Calls{});
    auto loggedOut = actionsBefore;
    loggedOut.push_back("logOut");
    EXPECT_EQ(actions(), loggedOut) << "nothing of the answer reaches the store";
    EXPECT_EQ(state().access.value(), App::Access::loggedOut);
    EXPECT_FALSE(state().error) << "no alert";
  }
}

// 101's sign-in is still on its way when 101 signs out and 202 signs in with a token and secret
// of their own: 202's sign-in sends its own profile request, signed with 202's credential, and is
// the only one heard; 101's answer signs nobody in.
TEST_F(EndedSessionTest, ASignInAfterALogOutSendsItsOwnProfileRequestWithItsOwnToken) {
  start(App::State::initial(*runtime_->dateProvider()));
  std::vector<core::SignInOutcome> first;
  core::authenticateCurrentUser(
      *container_, ports_, [&first](core::SignInOutcome outcome) { first.push_back(outcome); });
  settle();
  logOut();

  EXPECT_EQ(signInNext(), std::vector{core::SignInOutcome::signedIn});
  answerLast(httpAnswer(200, std::string(fixtures::kPatient)));

  const auto requests = session_->requests();
  ASSERT_EQ(requests.size(), 3u) << "DELETE sessions, 202's profile, 101's profile";
  EXPECT_EQ(requests[1].url, requests[2].url);
  EXPECT_NE(requests[1].value("Authorization"), requests[2].value("Authorization"));
  EXPECT_EQ(first, std::vector<core::SignInOutcome>{});
  EXPECT_EQ(state().currentUser.value()->id, 202);
  EXPECT_EQ(actions(), (std::vector<std::string>{"logOut", "loggedOut", "accessGranted",
                                                 "updateStreamViewModels"}));
  EXPECT_EQ(calls_, Calls{"delegate.userLoggedIn:9002,trk-1"});
}

}  // namespace
}  // namespace halvoran::testing_effects
