// Start-up, configuration, the delegate, navigation to a channel, the root controller and the
// application's activity, on the facade over fakes.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "FacadeFixture.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/ViewController.h"
#include "support/Layers.h"
#include "support/model/Fixtures.h"
#include "support/net/TokenFixtures.h"

namespace halvoran::testing_facade {
namespace {

using testing_net::fixtureSecretText;
using testing_net::fixtureTokenText;
using testing_net::httpAnswer;

// Returns a new configuration object with only its title set, so tests can tell objects apart both
// by identity and by title.
std::shared_ptr<HalvoranConfig> titled(const std::string& title) {
  auto config = std::make_shared<HalvoranConfig>();
  config->setTitle(title);
  return config;
}

TEST(SetSDKConfigurationTest, RefusedWhileACredentialAndATokenAreHeldOrWithoutAConfiguration) {
  // In each case the test prepares a rig, offers "first" and then "second" or nothing, and checks
  // both answers and the title the facade ends up with.
  struct Case {
    std::string name;
    void (*before)(FacadeRig&);
    bool none;  // the second call gives no configuration
    HalvoranResult answer;
    HalvoranResult secondAnswer;
    std::string titleAfter;  // of the state's configuration, after "first" then "second"
  };
  using R = HalvoranResult;
  // A credential whose JWT was cleared counts as not configured. When both are held, every call is
  // refused and the preconfigured object, with no title, stays. Passing nothing after a success is
  // refused, which leaves "first".
  const std::vector<Case> cases = {
      {"not configured", [](FacadeRig&) {}, false, R::success, R::success, "second"},
      {"credential without token",
       [](FacadeRig& rig) {
         rig.preconfigure();
         rig.secStore_->setJwt(nullptr);
       },
       false, R::success, R::success, "second"},
      {"configured", [](FacadeRig& rig) { rig.preconfigure(); }, false,
       R::sdkAlreadyConfiguredMustCallLogout, R::sdkAlreadyConfiguredMustCallLogout, ""},
      {"none given", [](FacadeRig&) {}, true, R::success, R::noSecretProvided, "first"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeRig rig;
    c.before(rig);
    const auto first = titled("first");
    EXPECT_EQ(rig.facade_->setSDKConfiguration(first), c.answer);
    EXPECT_EQ(rig.facade_->setSDKConfiguration(c.none ? nullptr : titled("second")),
              c.secondAnswer);
    // Configuration is applied through the store, so drain lets the queued work run before
    // config() is read.
    rig.drain();
    // config() is dereferenced in every case, so it must be non-null after drain.
    EXPECT_EQ(rig.facade_->config()->title().value_or(""), c.titleAfter);
    if (c.secondAnswer == HalvoranResult::success) {
      // The host's object itself is kept: a later change of it is seen.
      EXPECT_NE(rig.facade_->config().get(), first.get());
    }
  }
}

TEST(SetSDKConfigurationTest, TheHostsObjectIsKeptNotCopied) {
  FacadeRig rig;
  const auto config = titled("mine");
  ASSERT_EQ(rig.facade_->setSDKConfiguration(config), HalvoranResult::success);
  rig.drain();
  // Matching pointers show that the facade holds the very shared object it was given.
  EXPECT_EQ(rig.facade_->config().get(), config.get());
}

TEST(StartSDKTest, KeepsTheLaunchOptionsAsGivenAbsentIncluded) {
  FacadeRig rig;
  // A given option is stored. The later call with nullopt clears the stored options rather than
  // leaving the old ones in place.
  rig.facade_->startSDK(App::LaunchOptions{{"remoteNotification", std::any(std::string("x"))}});
  rig.drain();
  ASSERT_TRUE(rig.state().launchOptions.value().has_value());
  EXPECT_EQ(rig.state().launchOptions.value()->count("remoteNotification"), 1U);
  rig.facade_->startSDK(std::nullopt);
  rig.drain();
  EXPECT_FALSE(rig.state().launchOptions.value().has_value());
}

// Records the credential id of each sign-in and returns one fixed error view for every error; the
// other callbacks do nothing.
struct RecordingDelegate : HalvoranDelegate {
  std::shared_ptr<ui::View> viewForError(HalvoranResult) override { return errorView; }
  std::shared_ptr<ui::View> viewForLoggedOut() override { return nullptr; }
  void userLoggedIn(std::int64_t credentialId, const std::string&) override {
    loggedIn.push_back(credentialId);
  }
  void userLoggedOut() override {}
  void errorReceived(const NSError&, const std::optional<Attributes>&) override {}
  void videoSessionConnectionStatus(const std::optional<Attributes>&) override {}
  void requestInAppReview() override {}

  std::vector<std::int64_t> loggedIn;
  std::shared_ptr<ui::View> errorView = std::make_shared<ui::View>();
};

// A patient with three streams: two on the plan "ext-7", one on a plan without an external id.
std::string patientWithStreams() {
  // Builds the JSON text by editing fixtures. Each stream copy gets its id in place of "stream-1"
  // (8 characters) and its external-id text in place of the quoted "ext-7" (7 characters). If
  // either is absent, find returns npos and replace throws std::out_of_range.
  std::string patient(fixtures::kPatient);
  const auto stream = [](const std::string& id, const std::string& externalId) {
    std::string text(fixtures::kStream);
    text.replace(text.find("stream-1"), 8, id);
    text.replace(text.find("\"ext-7\""), 7, externalId);
    return text;
  };
  // Drops the patient's last closing brace and anything after it, so the streams array can be
  // appended and the object closed again.
  patient.erase(patient.rfind('}'));
  return patient + ", \"streams\": [" + stream("s-a", "\"ext-7\"") + "," +
         stream("s-b", "\"ext-7\"") + "," + stream("s-c", "null") + "]}";
}

struct SignedInRig : FacadeRig {
  SignedInRig() {
    facade_->setDelegate(delegate);
    // The patient answer is scripted before configure so that sign-in finds it. heard keeps the
    // results that configure reported.
    session_->script(httpAnswer(200, patientWithStreams()));
    heard = configure(fixtureTokenText("good"), fixtureSecretText("good"));
  }
  // How many states the store publishes while `act` runs and its work is done.
  template <class Act>
  int publishedDuring(Act act) {
    // Draining first runs any queued work, and resetting the count discards whatever the
    // subscription and that drain produced, so only states caused by act are counted.
    int count = 0;
    auto handle = store_->publisher().sink([&](const auto&) { ++count; });
    drain();
    count = 0;
    act();
    drain();
    handle.cancel();
    return count;
  }
  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
  std::vector<HalvoranResult> heard;
};

TEST(FacadeDelegateTest, HearsTheSignInAndIsHeldWeakly) {
  SignedInRig rig;
  EXPECT_EQ(rig.heard, std::vector{HalvoranResult::success});
  EXPECT_EQ(rig.delegate->loggedIn, std::vector<std::int64_t>{9001});
  EXPECT_EQ(rig.facade_->delegate(), rig.delegate);
  // Dropping the test's only strong reference leaves the facade's delegate null, so the facade
  // does not keep it alive.
  rig.delegate.reset();
  EXPECT_EQ(rig.facade_->delegate(), nullptr);
}

TEST(FacadeDelegateTest, ErrorViewComesFromTheDelegateOnlyWithAnError) {
  FacadeRig rig;
  auto delegate = std::make_shared<RecordingDelegate>();
  rig.facade_->setDelegate(delegate);
  // With no error yet, errorView() returns null.
  EXPECT_EQ(rig.facade_->errorView(), nullptr);
  // A token signed by another key fails configuration and leaves the facade holding an error.
  rig.configure(fixtureTokenText("signed by another key"), fixtureSecretText("good"));
  EXPECT_EQ(rig.facade_->errorView(), delegate->errorView);
  delegate.reset();
  EXPECT_EQ(rig.facade_->errorView(), nullptr);
}

TEST(NavigateToChannelTest, OpensEveryStreamOfTheChannelInWalkOrder) {
  struct Case {
    std::string id;
    int dispatched;
    std::optional<std::string> open;  // the stream left open: the last match
  };
  // "ext-7" matches s-a and s-b and opens each in turn, so two states are published and s-b stays
  // open. "" matches only s-c. "nothing" publishes no state and leaves no stream open.
  const std::vector<Case> cases = {
      {"ext-7", 2, "s-b"},
      {"", 1, "s-c"},  // a plan without an external id has the empty text as its channel id
      {"nothing", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    SignedInRig rig;
    EXPECT_EQ(rig.facade_->channels().size(), 3U);
    EXPECT_EQ(rig.publishedDuring([&] { rig.facade_->navigateToChannel(c.id); }), c.dispatched);
    const auto& open = rig.state().activeStream->stream.value();
    EXPECT_EQ(open ? std::optional(open->id) : std::nullopt, c.open);
  }
}

TEST(FacadeRootControllerTest, OneRootForTheProcessAndTheNavigationHoldingIt) {
  FacadeRig rig;
  EXPECT_EQ(rig.facade_->hostNavigationController(), nullptr);
  // viewController() returns the same root on every call. hostNavigationController() finds the
  // navigation controller as soon as the root is in its stack, without the facade being told.
  const auto root = rig.facade_->viewController();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(rig.facade_->viewController(), root);
  EXPECT_EQ(rig.facade_->hostNavigationController(), nullptr);
  const auto navigation = std::make_shared<ui::NavigationController>();
  navigation->setViewControllers({root}, false);
  EXPECT_EQ(rig.facade_->hostNavigationController(), navigation);
}

TEST(ApplicationActivityTest, BecomingAndResigningActiveReachTheStateUntilTheEnd) {
  FacadeRig rig;
  ui::NotificationCenter center;
  rig.facade_->observeApplicationActivity(center);
  const auto after = [&](const char* name) {
    center.post(name);
    rig.drain();
    return rig.state().appActiveState.value();
  };
  EXPECT_EQ(after(ui::notifications::applicationWillResignActive), App::AppActiveState::inactive);
  EXPECT_EQ(after(ui::notifications::applicationDidBecomeActive), App::AppActiveState::active);
  EXPECT_EQ(after(ui::notifications::applicationWillResignActive), App::AppActiveState::inactive);
  // end() removes the facade's observers from the center, so the later post leaves the state at
  // inactive.
  rig.facade_->end();
  EXPECT_EQ(center.observerCount(), 0U);
  EXPECT_EQ(after(ui::notifications::applicationDidBecomeActive), App::AppActiveState::inactive);
}

}  // namespace
}  // namespace halvoran::testing_facade
