/*
 * Tests two parts of the shell against a real main store and effect container on a manual runtime,
 * with time moved by the driver's pump, advance and settle. The signed-out screen keeps one child,
 * either a loading view or a message view. It swaps that child with a cross-fade each time a new
 * unauthenticated-state version arrives. It also reports missing credentials after a fixed delay.
 * The status strip turns WebSocket disconnects into a retry countdown, slides in from the second
 * retry, and records accessibility announcements, which the tests read back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "core/storage/SecStore.h"
#include "platform/foundation/ResourceBundle.h"
#include "platform/ui/animation/Animator.h"
#include "platform/ui/app/Accessibility.h"
#include "platform/ui/view/Window.h"
#include "shell/status/GlobalStatusViewController.h"
#include "shell/unauthenticated/LoadingViewController.h"
#include "shell/unauthenticated/MessageViewController.h"
#include "shell/unauthenticated/UnauthenticatedViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::shell {
namespace signed_out_content_and_status_strip_test {

namespace driver = ui::test_support;
using State = core::App::UnauthenticatedState;
using Config = MessageViewController::Config;

// The real main store (the patient signed in, the app active) in the container the screens read,
// on the manual runtime.
class ShellFixture : public ::testing::Test {
 protected:
  // Points the resource bundle at the test resources and installs the container for theme lookups.
  // Resetting accessibility clears recorded announcements, so each test counts only its own.
  ShellFixture() {
    platform::ResourceBundle::setPath(std::filesystem::path(HALVORAN_TEST_SUPPORT_DIR) / ".." /
                                      ".." / "resources");
    uikit::ThemeConfiguration::useContainer(container_.get());
    ui::Accessibility::reset();
  }
  // Undoes the constructor's global settings so later tests don't see this fixture's container or
  // resource path.
  ~ShellFixture() override {
    uikit::ThemeConfiguration::useContainer(nullptr);
    platform::ResourceBundle::setPath(std::nullopt);
  }

  // Starts from a signed-in state for patient 101 with the app marked active, uses the main
  // reducers and no middleware, and runs on the given runtime.
  static std::shared_ptr<core::AppStore> makeStore(const std::shared_ptr<platform::Runtime>& rt) {
    auto state = test_support::signedIn(test_support::makePatient(101));
    state.appActiveState = core::Version(core::App::AppActiveState::active);
    return std::make_shared<core::AppStore>(core::makeMainReducers(rt->dateProvider()),
                                            std::move(state), "halvoran.state.sync",
                                            std::vector<core::MiddlewarePtr>{}, false, rt);
  }
  // Pumping after the dispatch lets subscribers and effects run before the test asserts on the
  // result.
  void dispatch(core::App::Action action) {
    store_->dispatch(std::move(action));
    driver::pump();
  }
  // The same secure store the screens read through the container, so tests can remove or restore
  // the token and credential.
  const std::shared_ptr<core::SecStore>& secStore() const {
    return container_->resolve(core::DI::Name::secStore);
  }

  // Declaration order matters: store_ needs env_'s runtime, and container_ needs store_, because
  // members initialise in the order they are declared.
  driver::UiEnvironment env_;
  driver::InstalledRecordingHud hud_;
  std::shared_ptr<core::AppStore> store_ = makeStore(env_.runtime());
  std::unique_ptr<core::DI> container_ =
      test_support::makeEffectContainer(env_.runtime(), store_, nullptr);
  std::shared_ptr<ui::Window> window_;
};

// ---- the signed-out content

class SignedOutContent : public ShellFixture {
 protected:
  // A fresh presenter becomes the root of a key window and presents the screen without animation.
  // The pump then runs the appearance.
  void showScreen() {
    presenter_ = std::make_shared<ui::ViewController>();
    window_ = driver::makeKeyWindow(presenter_);
    presenter_->present(screen_, false);
    driver::pump();
  }
  // "loading", "error: <title>", "logged out" or "none", from the screen's only child.
  std::string child() const {
    // Any count other than one is reported as text, such as "2 children" while a cross-fade holds
    // both the old and the new child.
    const auto& children = screen_->children();
    if (children.size() != 1) return std::to_string(children.size()) + " children";
    if (std::dynamic_pointer_cast<LoadingViewController>(children[0])) return "loading";
    const auto message = std::dynamic_pointer_cast<MessageViewController>(children[0]);
    if (!message) return "unknown";
    // A logged-out message that still carries an error reads "bad", so a stray error fails the
    // comparison.
    if (message->config() == Config::loggedOut) return message->error() ? "bad" : "logged out";
    return "error: " + (message->error() ? message->error()->title : "none");
  }

  std::shared_ptr<UnauthenticatedViewController> screen_ =
      std::make_shared<UnauthenticatedViewController>();
  std::shared_ptr<ui::ViewController> presenter_;
};

// The message is fixed, so the tests tell failures apart by title alone.
net::CError failure(std::string title) {
  net::CError error;
  error.title = std::move(title);
  error.message = "Try again";
  return error;
}

// On the first appearance the loading child is already opaque, and the last recorded animation is
// the cross-fade. Settling finishes it before the steps begin.
TEST_F(SignedOutContent, EachNewProgressVersionFadesInItsChild) {
  showScreen();
  ASSERT_EQ(screen_->children().size(), 1U);
  const auto first = screen_->children()[0];
  EXPECT_EQ(child(), "loading");
  EXPECT_EQ(first->view()->alpha(), 1);
  const auto fades = ui::Animator::records();
  ASSERT_FALSE(fades.empty());
  EXPECT_EQ(fades.back().duration, UnauthenticatedViewController::kCrossFadeDuration);
  driver::settle();

  struct Step {
    const char* name;
    std::function<void()> change;
    std::string child;
    bool newChild;
  };
  // Dispatched actions make a new state version, even for an identical value, so each one replaces
  // the child. Calling showContent with succeeded or unrecoverablyFailed keeps the existing error
  // child.
  const Step steps[] = {
      {"access denied", [this] { dispatch(core::App::Action::accessDenied(failure("Denied"))); },
       "error: Denied", true},
      {"the same value, a new version",
       [this] { dispatch(core::App::Action::accessDenied(failure("Denied"))); }, "error: Denied",
       true},
      {"succeeded", [this] { screen_->showContent(State::logIn(State::Status::succeeded())); },
       "error: Denied", false},
      {"unrecoverably failed",
       [this] { screen_->showContent(State::logIn(State::Status::unrecoverablyFailed())); },
       "error: Denied", false},
      {"logged out", [this] { dispatch(core::App::Action::loggedOut()); }, "logged out", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    const auto before = screen_->children()[0];
    step.change();
    if (step.newChild) {
      // Both children while the new one fades in over the old.
      ASSERT_EQ(screen_->children().size(), 2U);
      // The outgoing child reads alpha 0 at once, because the animator records the animation's end
      // state.
      EXPECT_EQ(before->view()->alpha(), 0);
      // With 0.01 s still left in the fade, the old view stays attached. The final 0.01 s removes
      // it from both the view tree and the parent controller.
      driver::advance(UnauthenticatedViewController::kCrossFadeDuration - 0.01);
      EXPECT_EQ(screen_->children().size(), 2U);
      EXPECT_TRUE(before->view()->superview());
      driver::advance(0.01);
      EXPECT_FALSE(before->view()->superview());
      EXPECT_FALSE(before->parent());
    }
    EXPECT_EQ(child(), step.child);
    // Compares identity, so a step that keeps its child must leave the very same controller in
    // place.
    EXPECT_EQ(screen_->children()[0] != before, step.newChild);
  }
}

// A denial dispatched while the screen is dismissed leaves the loading child in place. The next
// present picks up the latest state and shows the error.
TEST_F(SignedOutContent, ChangesWhileAwayShowAtTheNextAppearance) {
  showScreen();
  driver::settle();
  presenter_->dismiss(false);
  driver::settle();
  dispatch(core::App::Action::accessDenied(failure("Later")));
  EXPECT_EQ(child(), "loading");
  presenter_->present(screen_, false);
  driver::settle();
  EXPECT_EQ(child(), "error: Later");
}

// Each case starts signed out, so the screen shows the logged-out notice until access is denied.
TEST_F(SignedOutContent, MissingCredentialsAreReportedTenSecondsAfterAnAppearance) {
  // armed is whether the credentials check is pending right after the appearance. denied is
  // whether the store ends with a failed log-in status.
  struct Case {
    const char* name;
    bool token;
    bool credential;
    // The token comes back this many seconds after the appearance (negative: never).
    double tokenArrives;
    bool leaves;
    bool armed;
    bool denied;
  };
  const Case cases[] = {
      {"both held", true, true, -1, false, false, false},
      {"neither held", false, false, -1, false, true, true},
      {"no credential", true, false, -1, false, true, true},
      {"no token, then the token at 5 s", false, true, 5, false, true, false},
      {"no token, the screen gone before 10 s", false, true, -1, true, true, true},
  };
  // Saves the real token and credential so each case can remove them and restore them at the end.
  const auto jwt = secStore()->jwt();
  const auto credential = secStore()->credential();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Logging out and building a new screen gives each case a fresh appearance, so the check is
    // armed (or not) from that moment.
    dispatch(core::App::Action::loggedOut());
    screen_ = std::make_shared<UnauthenticatedViewController>();
    secStore()->setJwt(c.token ? jwt : nullptr);
    secStore()->setCredential(c.credential ? credential : nullptr);
    showScreen();
    EXPECT_EQ(screen_->hasPendingCredentialsCheck(), c.armed);
    // Case "token at 5 s": advancing 5 s then returning the token means the later advance
    // subtracts 5, keeping the total at the delay minus 0.01 s.
    if (c.tokenArrives >= 0) {
      driver::advance(c.tokenArrives);
      secStore()->setJwt(jwt);
    }
    // Dismissing before the delay leaves the check pending. The "screen gone" case still expects a
    // denial.
    if (c.leaves) {
      presenter_->dismiss(false);
      driver::pump();
      EXPECT_EQ(screen_->hasPendingCredentialsCheck(), c.armed);
    }
    driver::advance(UnauthenticatedViewController::kCredentialsCheckDelay - 0.01 -
                    std::max(c.tokenArrives, 0.0));
    // Nothing is reported before the delay ends, whatever the case.
    EXPECT_FALSE(store_->state()->unauthenticatedState.value().logInStatus());
    // Crossing the delay fires the check. The extra cross-fade time lets any new error child
    // finish replacing the logged-out one.
    driver::advance(0.01);
    driver::advance(UnauthenticatedViewController::kCrossFadeDuration);
    EXPECT_FALSE(screen_->hasPendingCredentialsCheck());
    const auto& progress = store_->state()->unauthenticatedState.value();
    const auto* failed = progress.logInStatus() ? progress.logInStatus()->failure() : nullptr;
    ASSERT_EQ(failed != nullptr, c.denied);
    if (failed) {
      // The reported failure is a generic error with an unknown HTTP status, not one built by the
      // test.
      EXPECT_EQ(failed->title, "Error");
      EXPECT_EQ(failed->message, "Something went wrong");
      EXPECT_EQ(failed->httpStatus, net::HTTPStatus::unknown);
    }
    if (!c.leaves) {
      EXPECT_EQ(child(), c.denied ? "error: Error" : "logged out");
    }
    // Restores both secrets before the next case, whatever this case removed.
    secStore()->setJwt(jwt);
    secStore()->setCredential(credential);
    // Cases that left have already dismissed the presenter.
    if (!c.leaves) presenter_->dismiss(false);
    driver::pump();
  }
}

// ---- the status strip

class StatusStrip : public ShellFixture {
 protected:
  // Each strip test begins with the strip already installed in a key window, so it has received
  // its first state.
  StatusStrip() {
    parent_ = std::make_shared<ui::ViewController>();
    window_ = driver::makeKeyWindow(parent_);
    attach();
  }
  // Follows the containment order: add the child, add its view, then call didMove. The pump
  // delivers the first state.
  void attach() {
    parent_->addChild(strip_);
    parent_->view()->addSubview(strip_->view());
    strip_->didMove(parent_);
    driver::pump();
  }
  // Dispatches every disconnect first and pumps once, so the strip reacts after the last retry
  // count.
  void disconnect(int times = 1) {
    for (int i = 0; i < times; ++i) store_->dispatch(core::App::Action::webSocketDisconnected());
    driver::pump();
  }
  std::string text() const { return strip_->label()->text().value_or(""); }
  // The strip is visible only when its top constraint is 0. Hidden, it sits two line heights above
  // the safe area.
  bool shown() const { return strip_->top()->constant() == 0; }

  std::shared_ptr<ui::ViewController> parent_;
  std::shared_ptr<GlobalStatusViewController> strip_ =
      std::make_shared<GlobalStatusViewController>(GlobalStatusViewController::schedulerTimers());
};

// The label is the strip's own view. With a font height h, the top offset is -2h and the only
// height constraint is 2h, so a hidden strip sits fully above the safe area.
TEST_F(StatusStrip, TheLabelIsTheStripAndStartsHiddenAboveTheSafeArea) {
  const auto& label = *strip_->label();
  EXPECT_EQ(strip_->view(), strip_->label());
  EXPECT_EQ(label.insets(), (ui::EdgeInsets{0, 8, 0, 8}));
  EXPECT_EQ(label.textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(label.minimumScaleFactor(), 0.9);
  EXPECT_EQ(label.font(),
            ui::Font::boldSystemFont(ui::Font::preferredFont(ui::TextStyle::body).pointSize() - 2));
  const auto lineHeight = label.font().lineHeight();
  EXPECT_EQ(strip_->top()->constant(), -2 * lineHeight);
  EXPECT_EQ(strip_->top()->secondItem(), parent_->view()->safeAreaLayoutGuide());
  const auto heights = driver::constraintsOf(label, ui::LayoutAttribute::height);
  ASSERT_EQ(heights.size(), 1U);
  EXPECT_EQ(heights[0]->constant(), 2 * lineHeight);
  // The first delivery announces the label's (empty) text and leaves the strip hidden.
  EXPECT_EQ(ui::Accessibility::announcements(), std::vector<std::string>{""});
  EXPECT_FALSE(label.isAccessibilityElement());
  EXPECT_FALSE(strip_->isCountingDown());
}

// The first retry waits 0 seconds, so the strip stays hidden. One second later it says "now" and
// stops counting. Both texts are announced after the initial empty one.
TEST_F(StatusStrip, TheFirstRetryCountsDownUnseenAndSaysReconnectingNowOnce) {
  disconnect();
  EXPECT_EQ(text(), "Reconnecting in 0 seconds.");
  EXPECT_FALSE(shown());
  EXPECT_TRUE(strip_->isCountingDown());
  driver::advance(1);
  EXPECT_EQ(text(), "Reconnecting now...");
  EXPECT_FALSE(strip_->isCountingDown());
  driver::advance(5);
  EXPECT_EQ(ui::Accessibility::announcements(),
            (std::vector<std::string>{"", "Reconnecting in 0 seconds.", "Reconnecting now..."}));
}

// The second retry slides in and becomes an accessibility element. The countdown runs from 3 but
// announces only its start and "now". Ticks after "now" keep the same text.
TEST_F(StatusStrip, TheSecondRetrySlidesInAndCountsDownFromThree) {
  disconnect();
  ui::Accessibility::reset();
  disconnect();
  EXPECT_TRUE(shown());
  EXPECT_TRUE(strip_->label()->isAccessibilityElement());
  const auto slide = ui::Animator::records();
  ASSERT_FALSE(slide.empty());
  EXPECT_EQ(slide.back().duration, GlobalStatusViewController::kSlideDuration);
  std::vector<std::string> texts{text()};
  for (int second = 0; second < 5; ++second) {
    driver::advance(1);
    texts.push_back(text());
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"Reconnecting in 3 seconds.", "Reconnecting in 2 seconds.",
                                      "Reconnecting in 1 seconds.", "Reconnecting now...",
                                      "Reconnecting now...", "Reconnecting now..."}));
  EXPECT_FALSE(strip_->isCountingDown());
  EXPECT_EQ(ui::Accessibility::announcements(),
            (std::vector<std::string>{"Reconnecting in 3 seconds.", "Reconnecting now..."}));
}

// Retry counts build up across cases: 3, then 1 more to reach 4, then 3 more to reach 7. This
// shows the 10-second wait stays at 10.
TEST_F(StatusStrip, LaterRetriesWaitFiveThenTenSeconds) {
  struct Case {
    int retries;
    std::string text;
  };
  const Case cases[] = {
      {3, "Reconnecting in 5 seconds."},
      {4, "Reconnecting in 10 seconds."},
      {7, "Reconnecting in 10 seconds."},
  };
  int retries = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.retries);
    disconnect(c.retries - retries);
    retries = c.retries;
    EXPECT_EQ(text(), c.text);
    EXPECT_TRUE(shown());
  }
  // The first two waits are checked directly, since the strip shows them as 0 and 3 seconds.
  EXPECT_EQ(GlobalStatusViewController::countdownSeconds(1), 0);
  EXPECT_EQ(GlobalStatusViewController::countdownSeconds(2), 3);
}

// Two disconnects and one second leave "in 2 seconds". Authentication then hides the strip and
// stops the countdown without clearing the text. Over the next 3 s only "Online" is announced.
TEST_F(StatusStrip, BackOnlineSlidesOutAnnouncesOnlineOnceAndKeepsTheText) {
  disconnect(2);
  driver::advance(1);
  ui::Accessibility::reset();
  dispatch(core::App::Action::webSocketAuthenticated());
  EXPECT_FALSE(shown());
  EXPECT_FALSE(strip_->isCountingDown());
  EXPECT_FALSE(strip_->label()->isAccessibilityElement());
  EXPECT_EQ(text(), "Reconnecting in 2 seconds.");
  driver::advance(3);
  EXPECT_EQ(ui::Accessibility::announcements(), std::vector<std::string>{"Online"});
}

// A reachability change is a new store state but not a new retry version. The strip records it as
// prevState without announcing or changing the text.
TEST_F(StatusStrip, OnlyANewRetryVersionUpdatesAndNothingAfterRemoval) {
  disconnect(2);
  const auto announced = ui::Accessibility::announcements().size();
  dispatch(core::App::Action::reachabilityChanged(true));
  EXPECT_EQ(ui::Accessibility::announcements().size(), announced);
  EXPECT_EQ(strip_->prevState(), store_->state());
  EXPECT_EQ(text(), "Reconnecting in 3 seconds.");

  // After the strip is removed, the running countdown still reaches "now" within 5 s. The later
  // authentication and three disconnects then neither announce nor change the text.
  strip_->willMove(nullptr);
  strip_->view()->removeFromSuperview();
  strip_->removeFromParent();
  driver::advance(5);
  const auto after = ui::Accessibility::announcements().size();
  dispatch(core::App::Action::webSocketAuthenticated());
  disconnect(3);
  EXPECT_EQ(ui::Accessibility::announcements().size(), after);
  EXPECT_EQ(text(), "Reconnecting now...");
}

}  // namespace signed_out_content_and_status_strip_test
}  // namespace halvoran::shell
