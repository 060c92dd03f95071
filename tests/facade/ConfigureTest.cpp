#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "core/state/app/AppAction.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::testing_facade {
namespace {

using testing_net::fixtureSecretText;
using testing_net::fixtureTokenText;
using testing_net::httpAnswer;
using R = HalvoranResult;
using T = HalvoranTokenState;

struct ConfigureCase {
  std::string name;
  std::function<void(FacadeRig&)> before;  // runs first; may script the profile answer
  std::string token;
  std::string secret;
  std::vector<HalvoranResult> heard;  // every result, in order, once all work is done
  std::size_t atOnce;                 // how many of them arrived before the call returned
  HalvoranTokenState tokenState;
  bool signedIn;        // the state holds a user
  bool credentialKept;  // the secure store holds a credential
};

std::function<void(FacadeRig&)> profileAnswer(net::DataResult answer) {
  return [answer](FacadeRig& rig) { rig.session_->script(answer); };
}

// One case per outcome of the configuration: what the completion hears and how often, the token
// state, and what the secure store and the state keep.
TEST(ConfigureTest, EachOutcomeReachesTheCompletionAsOften) {
  const auto good = fixtureTokenText("good");
  const auto secret = fixtureSecretText("good");
  // clang-format off
  const std::vector<ConfigureCase> cases = {
      {"already configured", [](FacadeRig& rig) { rig.preconfigure(); }, good, secret,
       {R::sdkAlreadyConfiguredMustCallLogout}, 1, T::unknown, false, true},
      {"unreadable secret", nullptr, good, "not base64!",
       {R::noSecretProvided}, 1, T::unknown, false, false},
      {"empty token", nullptr, "", secret,
       {R::invalidToken}, 1, T::unknown, false, true},
      // Refused at once, then once more when the subscriber sees the refusal in the state.
      {"bad signature", nullptr, fixtureTokenText("signed by another key"), secret,
       {R::invalidToken, R::invalidToken}, 1, T::invalid, false, true},
      {"expired token", nullptr, fixtureTokenText("exp one second past"), secret,
       {R::invalidToken, R::invalidToken}, 1, T::invalid, false, true},
      {"failed profile", profileAnswer(httpAnswer(401)), good, secret,
       {R::invalidToken}, 0, T::unknown, false, true},
      {"profile without a user", profileAnswer(httpAnswer(200, "{}")), good, secret,
       {R::invalidToken}, 0, T::unknown, false, true},
      {"success", profileAnswer(httpAnswer(200, std::string(fixtures::kPatient))), good, secret,
       {R::success}, 0, T::valid, true, true},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeRig rig;
    if (c.before) c.before(rig);
    std::vector<HalvoranResult> heard;
    rig.facade_->configureWithToken(c.token, c.secret,
                                    [&heard](HalvoranResult r) { heard.push_back(r); });
    EXPECT_EQ(heard.size(), c.atOnce) << "heard before the call returned";
    rig.drain();
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(rig.facade_->tokenState(), c.tokenState);
    EXPECT_EQ(rig.state().currentUser.value() != nullptr, c.signedIn);
    EXPECT_EQ(rig.secStore_->credential() != nullptr, c.credentialKept);
  }
}

// Runs `work` on `queue` and waits until it has run: everything queued there before has run too.
void flush(const platform::QueuePtr& queue) {
  std::promise<void> ran;
  queue->async([&ran] { ran.set_value(); });
  ran.get_future().wait();
}

// With the main queue on a thread of its own, the refusal reported before the call returns ends
// before the subscriber can hear of it: while it runs, nothing the store or the main queue has
// queued reaches the completion a second time.
TEST(ConfigureTest, TheImmediateRefusalEndsBeforeTheSubscribersOnAThreadedRuntime) {
  std::mutex mutex;
  std::vector<HalvoranResult> heard;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::promise<void> second;
  FacadeRig rig(platform::Runtime::makeThreaded(2));  // ends its threads before the above go
  rig.runtime_->runMainOnOwnThread();
  rig.facade_->configureWithToken(fixtureTokenText("signed by another key"),
                                  fixtureSecretText("good"), [&](HalvoranResult r) {
                                    if (inside.fetch_add(1) > 0) overlapped = true;
                                    std::size_t count = 0;
                                    {
                                      const std::lock_guard lock(mutex);
                                      heard.push_back(r);
                                      count = heard.size();
                                    }
                                    if (count == 1) {
                                      // Whatever the store had queued is reduced and published, and
                                      // its delivery on the main queue has run, before this report
                                      // ends.
                                      flush(rig.store_->stateQueue());
                                      flush(rig.runtime_->mainQueue());
                                    }
                                    inside.fetch_sub(1);
                                    if (count == 2) second.set_value();
                                  });
  ASSERT_EQ(second.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
  EXPECT_FALSE(overlapped);
  const std::lock_guard lock(mutex);
  EXPECT_EQ(heard, (std::vector{R::invalidToken, R::invalidToken}));
}

// The completion of the call that signed in stays stored: a refused second call neither replaces
// it nor hears more than its refusal; a later refusal and a later sign-in after a state without a
// user reach it again, while a profile answer with a user present does not.
TEST(ConfigureTest, TheStoredCompletionOutlivesTheCallThatSignedIn) {
  FacadeRig rig;
  rig.session_->script(httpAnswer(200, std::string(fixtures::kPatient)));
  std::vector<HalvoranResult> first;
  std::vector<HalvoranResult> second;
  rig.facade_->configureWithToken(fixtureTokenText("good"), fixtureSecretText("good"),
                                  [&first](HalvoranResult r) { first.push_back(r); });
  rig.drain();
  ASSERT_EQ(first, std::vector{R::success});
  const auto user = rig.state().currentUser.value();

  rig.facade_->configureWithToken(fixtureTokenText("good"), fixtureSecretText("good"),
                                  [&second](HalvoranResult r) { second.push_back(r); });
  rig.drain();
  EXPECT_EQ(second, std::vector{R::sdkAlreadyConfiguredMustCallLogout});

  rig.store_->dispatch(App::Action::updateCurrentUser(user));
  rig.drain();
  EXPECT_EQ(first, std::vector{R::success}) << "a refresh while signed in";

  rig.store_->dispatch(App::Action::accessDenied(net::CError{}));
  rig.drain();
  rig.store_->dispatch(App::Action::accessGranted(user));
  rig.drain();
  EXPECT_EQ(first, (std::vector{R::success, R::invalidToken})) << "a user was there already";
  rig.store_->dispatch(App::Action::loggedOut());
  rig.store_->dispatch(App::Action::accessGranted(user));
  rig.drain();
  EXPECT_EQ(first, (std::vector{R::success, R::invalidToken, R::success}));
  EXPECT_EQ(second, std::vector{R::sdkAlreadyConfiguredMustCallLogout});
  EXPECT_EQ(rig.facade_->tokenState(), T::valid);
}

}  // namespace
}  // namespace halvoran::testing_facade
