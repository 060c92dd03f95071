#include <gtest/gtest.h>
#include <halvoran/HalvoranDelegate.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/di/DI.h"
#include "core/effects/EffectPorts.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/storage/ArchiverStore.h"
#include "core/storage/SecStore.h"
#include "model/Patient.h"
#include "net/ApiService.h"
#include "net/NetworkApiGateway.h"
#include "platform/dispatch/Runtime.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/model/Fixtures.h"
#include "support/net/FakeURLSession.h"
#include "support/net/TokenFixtures.h"

namespace halvoran {
namespace {

// Counts the answers handed on to the client, which queues them on its own queue.
class CountingSession final : public net::NetworkURLSession {
 public:
  explicit CountingSession(std::shared_ptr<testing_net::FakeURLSession> inner)
      : inner_(std::move(inner)) {}
  void data(const URLRequest& request, net::DataCompletion completion) override {
    inner_->data(request, [this, completion = std::move(completion)](net::DataResult result) {
      completion(std::move(result));
      ++answered;
    });
  }
  std::atomic<int> answered{0};

 private:
  std::shared_ptr<testing_net::FakeURLSession> inner_;
};

// Waits up to 30 seconds for `done`.
bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  return done();
}

std::string patientText(int id) {
  auto text = std::string(fixtures::kPatient);
  text.replace(text.find("101"), 3, std::to_string(id));
  return text;
}

// The store, the REST client over `session` and a secure store, at the fixture tokens' time (the
// threaded runtime's clock is the machine's, at which they have expired). The client takes its
// answers on a serial queue of the pool, so that the test can wait behind them.
struct Signing {
  platform::QueuePtr answers;
  std::shared_ptr<AppStore> store;
  std::unique_ptr<DI> container;
  std::shared_ptr<SecStore> secure = std::make_shared<SecStore>();
};

Signing signingOn(const std::shared_ptr<platform::Runtime>& runtime,
                  std::shared_ptr<net::NetworkURLSession> session) {
  Signing made;
  made.answers = runtime->makeSerialQueue("answers");
  const std::shared_ptr<platform::DateProvider> clock =
      std::make_shared<testing_net::FixedDateProvider>(testing_net::fixtureNow());
  made.store = std::make_shared<AppStore>(makeMainReducers(clock), App::State::initial(*clock),
                                          "halvoran.state.sync", std::vector<MiddlewarePtr>{},
                                          false, runtime);
  auto service = std::make_shared<net::ApiService>(std::make_shared<net::NetworkApiGateway>(
      std::move(session), runtime->scheduler(), made.answers));
  const auto store = made.store;
  const auto secure = made.secure;
  DI::Context context{runtime, std::make_shared<ArchiverStore>()};
  context.mainStoreHandle->set(store);
  made.container = std::make_unique<DI>(
      std::vector<DI::Registration>{
          DI::service<AppStore>(DI::Name::mainStore, [store](const auto&) { return store; }),
          DI::service<net::ApiService>(DI::Name::apiService,
                                       [service](const auto&) { return service; }),
          DI::service<platform::DateProvider>(DI::Name::dateProvider,
                                              [clock](const auto&) { return clock; }),
          DI::service<SecStore>(DI::Name::secStore, [secure](const auto&) { return secure; }),
      },
      std::move(context));
  return made;
}

void configure(SecStore& secure, const std::string& sharedSecret) {
  secure.setJwt(
      std::make_shared<const HalvoranJWT>(testing_net::tokenWithRoot("https://api.example.test/")));
  secure.setCredential(std::make_shared<const SDKCredential>(
      SDKCredential{sharedSecret, testing_net::signerCertificate()}));
}

// The store and client of a sign-in on a threaded runtime, configured with the fixture's token,
// every answer held until the test releases them, the first one patient 101's profile.
class SignInConcurrency : public ::testing::Test {
 protected:
  SignInConcurrency() {
    configure(*signing.secure, testing_net::fixtureSharedSecret());
    fake->hold();
    fake->script(testing_net::httpAnswer(200, patientText(101)));
  }

  const std::shared_ptr<platform::Runtime> runtime = platform::Runtime::makeThreaded(3);
  const std::shared_ptr<testing_net::FakeURLSession> fake =
      std::make_shared<testing_net::FakeURLSession>(runtime);
  const std::shared_ptr<CountingSession> session = std::make_shared<CountingSession>(fake);
  const Signing signing = signingOn(runtime, session);
  test_support::StateWaiter waiter{*signing.store};
};

// On a threaded runtime: patient 101's sign-in is on its way when the host logs out and signs
// patient 202 in with a token of their own. 202's sign-in sends its own request; both answers
// then come on the client's queue, off the store's and the test's threads. Only 202 is signed in,
// only 202's caller hears, and the sanitizer sees no race between the answers, the store's queue
// and the sign-ins.
TEST_F(SignInConcurrency, ASignInAfterALogOutIsItsOwnWhileTheEarlierAnswerRaces) {
  const auto& [answers, store, container, secure] = signing;
  fake->script(testing_net::httpAnswer(200, patientText(202)));
  std::atomic<int> firstHeard{0};
  std::atomic<int> secondSignedIn{0};

  core::authenticateCurrentUser(*container, {}, [&](core::SignInOutcome) { ++firstHeard; });
  ASSERT_TRUE(eventually([&] { return fake->requests().size() == 1; }));
  store->dispatch(App::Action::logOut());
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return s.access.value() == App::Access::loggedOut; }));
  configure(*secure, "the next patient's secret");
  core::authenticateCurrentUser(*container, {}, [&](core::SignInOutcome outcome) {
    if (outcome == core::SignInOutcome::signedIn) ++secondSignedIn;
  });
  ASSERT_TRUE(eventually([&] { return fake->requests().size() == 2; })) << "a request of its own";

  fake->release();
  ASSERT_TRUE(eventually([&] { return session->answered == 2; }));
  std::atomic<bool> behindAnswers{false};
  answers->async([&behindAnswers] { behindAnswers = true; });
  ASSERT_TRUE(eventually([&] { return behindAnswers.load(); }));
  // Everything the answers dispatched is reduced before this.
  store->dispatch(App::Action::reachabilityChanged(true));
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return s.reachable.value() == true; }));
  runtime->stop();

  const auto user = store->state()->currentUser.value();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->id, 202);
  EXPECT_EQ(secondSignedIn, 1);
  EXPECT_EQ(firstHeard, 0);
}

// The host's delegate, counting what it is told of sign-ins from any thread.
class CountingHost final : public HalvoranDelegate {
 public:
  std::shared_ptr<ui::View> viewForError(HalvoranResult) override { return nullptr; }
  std::shared_ptr<ui::View> viewForLoggedOut() override { return nullptr; }
  void userLoggedIn(std::int64_t, const std::string&) override { ++loggedIn; }
  void userLoggedOut() override {}
  void errorReceived(const NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}
  std::atomic<int> loggedIn{0};
};

// On a threaded runtime: patient 101's sign-in is on its way when the host logs out while the
// store's queue is busy, and the sign-in's answer comes before the store has reduced the log-out.
// The session ended at the host's call: neither the sign-in's caller nor the host hears of a
// sign-in, and the state ends logged out with no user.
TEST_F(SignInConcurrency, AnAnswerBetweenTheHostsLogOutAndItsReductionSignsNobodyIn) {
  const auto& [answers, store, container, secure] = signing;
  const auto host = std::make_shared<CountingHost>();
  core::EffectPorts ports;
  ports.delegate = [host]() -> std::shared_ptr<HalvoranDelegate> { return host; };
  std::atomic<int> heard{0};
  core::authenticateCurrentUser(*container, ports, [&](core::SignInOutcome) { ++heard; });
  ASSERT_TRUE(eventually([&] { return fake->requests().size() == 1; }));

  std::atomic<bool> storeHeld{true};
  store->stateQueue()->async([&storeHeld] {
    while (storeHeld.load()) std::this_thread::yield();
  });
  store->dispatch(App::Action::logOut());
  fake->release();
  ASSERT_TRUE(eventually([&] { return session->answered == 1; }));
  std::atomic<bool> behindAnswer{false};
  answers->async([&behindAnswer] { behindAnswer = true; });
  ASSERT_TRUE(eventually([&] { return behindAnswer.load(); })) << "the answer was delivered";
  EXPECT_EQ(store->state()->access.value(), App::Access::unauthenticated) << "not reduced yet";
  storeHeld = false;
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return s.access.value() == App::Access::loggedOut; }));
  store->dispatch(App::Action::reachabilityChanged(true));
  ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return s.reachable.value() == true; }));
  runtime->stop();

  EXPECT_EQ(heard, 0);
  EXPECT_EQ(host->loggedIn, 0);
  EXPECT_EQ(store->state()->access.value(), App::Access::loggedOut);
  EXPECT_FALSE(store->state()->currentUser.value());
}

}  // namespace
}  // namespace halvoran
