/*
 * Checks the back-arrow child controller: addBackArrow embeds it and makes its arrow item the
 * screen's left bar item, the item is offered only in some cases, a tap runs consent, dispatch,
 * signal and pop in a fixed order, and a store subscription drives the red dot. The fixture's
 * container builds a main store whose ActionLog middleware writes each action's description into
 * the shared log_. PopLog and Signal write to the same vector, so one log records the order across
 * the store, the signal delegate and the navigation stack. apply dispatches, pumps and then clears
 * the log, so setup actions never reach a test's expectations.
 */
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "core/store/Middleware.h"
#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/controller/SplitViewController.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/BackArrowViewController.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::uikit {
namespace {

namespace driver = ui::test_support;
using Log = std::vector<std::string>;

// Notes every action the store takes, by its description.
class ActionLog final : public core::Middleware {
 public:
  explicit ActionLog(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  // Returning true lets every action go on to the reducers; the middleware only observes.
  bool shouldContinueStateUpdate(const core::Action& action) override {
    log_->push_back(action.description());
    return true;
  }

 private:
  std::shared_ptr<Log> log_;
};

// Notes each pop of the stack, after the store has taken what was dispatched before it.
class PopLog final : public ui::NavigationControllerDelegate {
 public:
  explicit PopLog(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  void willShow(ui::NavigationController&, ui::ViewController&, bool animated) override {
    // Pumping first lets the store take anything dispatched before the pop, so a close action is
    // logged ahead of "pop" and never after it.
    driver::pump();
    // The two spellings let a test tell an unanimated pop from an animated one.
    log_->push_back(animated ? "pop animated" : "pop");
  }

 private:
  std::shared_ptr<Log> log_;
};

// A delegate with a fixed answer, so a case can make going back refused or allowed.
class Consent final : public BackArrowViewControllerDelegate {
 public:
  explicit Consent(bool answer) : answer_(answer) {}
  bool shouldGoBack() override { return answer_; }

 private:
  bool answer_;
};

class Signal final : public BackArrowVCSignal {
 public:
  explicit Signal(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  void trackPreviousTapped() override {
    // Pumps before logging for the same reason as PopLog, so an action dispatched before the
    // signal appears ahead of "signal".
    driver::pump();
    log_->push_back("signal");
  }

 private:
  std::shared_ptr<Log> log_;
};

// A screen that ends the open conversation when the user leaves it, or does not.
class ConversationLike final : public ui::ViewController, public BackArrowParent {
 public:
  explicit ConversationLike(bool closes) : closes_(closes) {}
  bool closesConversationOnBack() const override { return closes_; }

 private:
  bool closes_;
};

class BackArrowViewControllerTest : public ::testing::Test {
 protected:
  // Points ThemeConfiguration at this fixture's container so addBackArrow and observeStore reach
  // this store; the destructor detaches it so no later test resolves through a container that is
  // gone.
  BackArrowViewControllerTest() { ThemeConfiguration::useContainer(&container_); }
  ~BackArrowViewControllerTest() override {
    ThemeConfiguration::useContainer(nullptr);
    // Resets the test-suite flag that some tests set, so it cannot decide whether the next test's
    // pop is animated.
    platform::setRunningTestSuite(false);
  }

  const std::shared_ptr<core::AppStore>& store() const {
    return container_.resolve(core::DI::Name::mainStore);
  }
  // Dispatches and lets the store and the main queue run; the log forgets the action.
  void apply(core::Action action) {
    store()->dispatch(std::move(action));
    driver::pump();
    // Clearing after the pump is what keeps setup dispatches such as signIn out of every expected
    // log.
    log_->clear();
  }
  // A signed-in user is one of the conditions for the arrow item being offered, as the case table
  // below shows.
  void signIn(std::int64_t id = 1) {
    apply(core::App::Action::updateCurrentUser(test_support::makePatient(id)));
  }

  driver::UiEnvironment env;
  // log_ and env are declared before container_, so both exist when container_'s initializer
  // captures log_ and reads env.runtime().
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
  core::DI container_{
      {core::DI::service(core::DI::Name::mainStore,
                         [log = log_](const core::DI::Context& c) {
                           // The store gets the main reducers, the initial state, a queue label,
                           // the logging middleware as its only middleware, and the runtime from
                           // the DI context.
                           return std::make_shared<core::AppStore>(
                               core::makeMainReducers(c.runtime->dateProvider()),
                               core::App::State::initial(*c.runtime->dateProvider()),
                               "halvoran.state.sync",
                               std::vector<core::MiddlewarePtr>{std::make_shared<ActionLog>(log)},
                               false, c.runtime);
                         })},
      core::DI::Context{env.runtime(), nullptr}};
};

TEST_F(BackArrowViewControllerTest, EmbedsAChildWhoseArrowItemBecomesTheLeftItem) {
  // Signs in first, because without a user no item would be put on the screen.
  signIn();
  const auto screen = std::make_shared<ui::ViewController>();
  const auto child = addBackArrow(screen);
  ASSERT_EQ(screen->children().size(), 1U);
  EXPECT_EQ(screen->children()[0], child);
  EXPECT_EQ(child->parent(), screen);
  EXPECT_TRUE(child->isViewLoaded());
  const auto item = screen->navigationItem()->leftBarButtonItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, child->arrowItem());
  EXPECT_EQ(item->customView(), child->arrow());
  EXPECT_EQ(child->arrow()->frame().size, BackArrowViewController::kItemSize);
  // Also pins the constant's value, so changing kItemSize alone makes this test fail.
  EXPECT_EQ(child->arrow()->frame().size, (ui::Size{40, 44}));
}

TEST_F(BackArrowViewControllerTest, ASignedInUserOfAnyProfileTypeOutsideASplitGetsTheItem) {
  // A copy of a patient retyped as provider, which shows the item does not depend on the profile
  // type.
  auto provider = std::make_shared<model::Patient>(*test_support::makePatient(2));
  provider->type = model::UserType::provider;
  struct Case {
    const char* name;
    std::shared_ptr<const model::Patient> user;
    bool inSplit;
    bool offered;
  };
  const Case cases[] = {
      {"patient outside a split", test_support::makePatient(1), false, true},
      {"patient inside a split", test_support::makePatient(1), true, false},
      {"signed-in profile of another type", provider, false, true},
      {"nobody signed in", nullptr, false, false},
  };
  for (const auto& c : cases) {
    // Each case sets its own user, nullptr included, on the same store before building a fresh
    // screen.
    apply(core::App::Action::updateCurrentUser(c.user));
    const auto screen = std::make_shared<ui::ViewController>();
    const auto split = std::make_shared<ui::SplitViewController>();
    // Only in the split case does the screen become the split's second controller; otherwise the
    // split stays empty and unrelated.
    if (c.inSplit) split->setViewControllers({std::make_shared<ui::ViewController>(), screen});
    const auto child = addBackArrow(screen);
    // Both the child's own item and the screen's left item must match the case, so the child hands
    // its item up only when it has one.
    EXPECT_EQ(child->navigationItem()->leftBarButtonItem() != nullptr, c.offered) << c.name;
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem() != nullptr, c.offered) << c.name;
    if (c.offered) {
      EXPECT_EQ(screen->navigationItem()->leftBarButtonItem()->customView()->frame().size,
                (ui::Size{40, 44}));
    }
  }
}

TEST_F(BackArrowViewControllerTest, GoingBackAsksDispatchesSignalsAndPopsInThatOrder) {
  // With the flag on, the pop is unanimated, so it completes during the tap and PopLog writes
  // "pop".
  platform::setRunningTestSuite(true);
  enum class Parent { closing, notClosing, plain, none };
  enum class Answer { none, no, yes };
  struct Case {
    const char* name;
    Answer delegate;
    Parent parent;
    bool signal;
    bool navigation;
    Log expected;
  };
  // The description the store gives the close action; ActionLog records descriptions, so it is
  // compared as text.
  const std::string close = "EventStream.Action.setActiveStream(streamId: nil)";
  // Refusal stops everything. The close action comes only from a parent that closes the
  // conversation, "signal" only with a signal delegate, and "pop" only inside a navigation
  // controller. Without a parent, only the signal remains.
  const Case cases[] = {
      {"delegate refuses", Answer::no, Parent::closing, true, true, {}},
      {"delegate consents", Answer::yes, Parent::closing, true, true, {close, "signal", "pop"}},
      {"no delegate, closing parent", Answer::none, Parent::closing, false, true, {close, "pop"}},
      {"parent that does not close", Answer::none, Parent::notClosing, false, true, {"pop"}},
      {"plain parent", Answer::none, Parent::plain, false, true, {"pop"}},
      {"plain parent, signal delegate", Answer::none, Parent::plain, true, true, {"signal", "pop"}},
      {"no navigation controller", Answer::none, Parent::closing, true, false, {close, "signal"}},
      {"no parent", Answer::none, Parent::none, true, false, {"signal"}},
  };
  for (const auto& c : cases) {
    ui::ViewControllerPtr screen;
    // Parent::none leaves screen null, so the child is made on its own below.
    if (c.parent == Parent::plain) screen = std::make_shared<ui::ViewController>();
    if (c.parent == Parent::closing || c.parent == Parent::notClosing) {
      screen = std::make_shared<ConversationLike>(c.parent == Parent::closing);
    }
    const auto root = std::make_shared<ui::ViewController>();
    const auto navigation = ui::NavigationController::make(root);
    const auto popLog = std::make_shared<PopLog>(log_);
    navigation->setDelegate(popLog);
    // The window's root is the navigation controller only when the case wants one; otherwise root
    // stands alone and the screen is never pushed.
    const auto window = driver::makeKeyWindow(c.navigation ? navigation : root);
    if (c.navigation) navigation->pushViewController(screen, false);
    const auto child = screen ? addBackArrow(screen) : std::make_shared<BackArrowViewController>();
    // Always built but set only when the case has a delegate, so Answer::none means no delegate at
    // all.
    const auto consent = std::make_shared<Consent>(c.delegate == Answer::yes);
    if (c.delegate != Answer::none) child->setDelegate(consent);
    const auto signal = std::make_shared<Signal>(log_);
    if (c.signal) child->setSignalDelegate(signal);
    driver::pump();
    // Pumps and clears so that pushing and embedding leave nothing in the log before the tap.
    log_->clear();

    EXPECT_TRUE(driver::tap(*child->arrow()->button())) << c.name;
    driver::pump();
    EXPECT_EQ(*log_, c.expected) << c.name;
    if (c.navigation) {
      // A refusal leaves the screen on top; every other navigation case pops back to root.
      EXPECT_EQ(navigation->topViewController(), c.delegate == Answer::no ? screen : root)
          << c.name;
    }
  }
}

TEST_F(BackArrowViewControllerTest, TheArrowPopsTheStackAnimatedUnlessATestSuiteRuns) {
  // Runs unflagged first, then flagged; the fixture destructor resets the flag afterwards.
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    const auto root = std::make_shared<ui::ViewController>();
    const auto navigation = ui::NavigationController::make(root);
    const auto popLog = std::make_shared<PopLog>(log_);
    navigation->setDelegate(popLog);
    const auto window = driver::makeKeyWindow(navigation);
    const auto screen = std::make_shared<ui::ViewController>();
    navigation->pushViewController(screen, false);
    const auto child = addBackArrow(screen);
    log_->clear();
    EXPECT_TRUE(driver::tap(*child->arrow()->button()));
    // Only the pop is logged because a plain screen dispatches no close and has no signal
    // delegate.
    EXPECT_EQ(*log_, Log{testSuite ? "pop" : "pop animated"});
    EXPECT_EQ(navigation->topViewController(), root);
    // An animated pop leaves the screen disappearing until the transition ends.
    EXPECT_EQ(screen->appearance(), testSuite ? ui::ViewController::Appearance::disappeared
                                              : ui::ViewController::Appearance::disappearing);
    // Settling ends the animated transition, so both rounds finish with the screen disappeared.
    driver::settle();
    EXPECT_EQ(screen->appearance(), ui::ViewController::Appearance::disappeared);
  }
}

TEST_F(BackArrowViewControllerTest, OutsideANavigationStackTheArrowDoesNothing) {
  const auto screen = std::make_shared<ui::ViewController>();
  const auto window = driver::makeKeyWindow(screen);
  const auto child = addBackArrow(screen);
  EXPECT_TRUE(driver::tap(*child->arrow()->button()));
  driver::settle();
  // The tap is still delivered, but the root stays, nothing is presented and no action is
  // dispatched.
  EXPECT_EQ(window->rootViewController(), screen);
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
  EXPECT_TRUE(log_->empty()) << "a plain screen closes no conversation";
}

TEST_F(BackArrowViewControllerTest, TheArrowShowsTheGlobalRedDotOfEachNewVersion) {
  signIn(1);
  const auto child = addBackArrow(std::make_shared<ui::ViewController>());
  auto& arrow = *child->arrow();
  const auto label = [&] { return arrow.button()->accessibilityLabel().value_or(""); };
  child->observeStore();
  child->observeStore();
  // A second observeStore adds no subscription, so store versions are not handled twice.
  EXPECT_EQ(child->cancellables().size(), 1U) << "one subscription per container";
  // Delivers the current state; a fresh user has no unread count, so the dot starts hidden.
  driver::pump();
  EXPECT_FALSE(arrow.showRedDot());

  // A count of 3 shows the dot and switches the spoken label; a count of 0 below hides it again.
  apply(core::App::Action::updateNotificationCount({{"1", 3}}));
  EXPECT_TRUE(arrow.showRedDot());
  EXPECT_FALSE(arrow.redDot()->isHidden());
  EXPECT_EQ(label(), "Back, red dot shown");

  apply(core::App::Action::updateNotificationCount({{"1", 0}}));
  EXPECT_FALSE(arrow.showRedDot());
  EXPECT_TRUE(arrow.redDot()->isHidden());
  EXPECT_EQ(label(), "Back");

  // A version of another field leaves the arrow as it is, even when someone changed it.
  arrow.setShowRedDot(true);
  // This action makes a new state version whose notification counts are unchanged, and the
  // hand-set dot survives it; the next line restores the flag.
  apply(core::App::Action::appChangedActive(core::App::AppActiveState::inactive));
  EXPECT_TRUE(arrow.showRedDot());
  arrow.setShowRedDot(false);
}

TEST_F(BackArrowViewControllerTest, EmptiedSubscriptionsObserveAgainWithoutReplayingAVersion) {
  signIn(1);
  const auto child = addBackArrow(std::make_shared<ui::ViewController>());
  auto& arrow = *child->arrow();
  child->observeStore();
  apply(core::App::Action::updateNotificationCount({{"1", 3}}));
  ASSERT_TRUE(arrow.showRedDot());

  // Emptying the cancellables stops observation, so the count of 0 below does not reach the arrow.
  child->cancellables().cancelAll();
  EXPECT_TRUE(child->cancellables().empty());
  apply(core::App::Action::updateNotificationCount({{"1", 0}}));
  EXPECT_TRUE(arrow.showRedDot()) << "not observing";

  // Setting the dot by hand means only the version missed while away can clear it after the pump.
  arrow.setShowRedDot(true);
  child->observeStore();
  EXPECT_EQ(child->cancellables().size(), 1U);
  driver::pump();
  EXPECT_FALSE(arrow.showRedDot()) << "the version met while away runs once on return";

  child->cancellables().cancelAll();
  // Set again by hand; staying true after the pump proves the version already handled is not
  // replayed.
  arrow.setShowRedDot(true);
  child->observeStore();
  driver::pump();
  EXPECT_TRUE(arrow.showRedDot()) << "a version handled before is not handled again";
  // The same count of 0 still comes as a new version, so it is handled and clears the dot.
  apply(core::App::Action::updateNotificationCount({{"1", 0}}));
  EXPECT_FALSE(arrow.showRedDot());
}

// With the store on a thread pool, the red dot still changes only on the thread that runs the main
// queue. Run under ThreadSanitizer this shows the hop.
TEST(BackArrowConcurrency, TheRedDotChangesOnTheMainQueueOfAThreadedRuntime) {
  // A runtime with a two-thread pool is installed; the previous one is kept to be reinstalled at
  // the end.
  const auto runtime = platform::Runtime::makeThreaded(2);
  const auto previous = platform::Runtime::install(runtime);
  // This thread becomes the UI thread, and violations are collected into a vector so they can be
  // checked after the block.
  ui::claimUiThread();
  std::vector<std::string> violations;
  const auto previousHandler = ui::setUiThreadViolationHandler(
      [&violations](const char* what) { violations.emplace_back(what); });
  {
    // The inner block destroys the container and the child before violations are checked, so work
    // done during teardown is counted too.
    core::DI container{{core::DI::service(core::DI::Name::mainStore,
                                          [](const core::DI::Context& c) {
                                            return core::makeMainStore(c.runtime).store;
                                          })},
                       core::DI::Context{runtime, nullptr}};
    ThemeConfiguration::useContainer(&container);
    const auto& store = container.resolve(core::DI::Name::mainStore);
    // Waits until a task posted to the store's state queue has run, then pumps the main queue on
    // this thread so updates posted from the pool are delivered here.
    const auto drain = [&] {
      std::promise<void> drained;
      store->stateQueue()->async([&drained] { drained.set_value(); });
      drained.get_future().wait();
      runtime->pumpMain();
    };
    store->dispatch(core::App::Action::updateCurrentUser(test_support::makePatient(1)));
    drain();
    const auto child = addBackArrow(std::make_shared<ui::ViewController>());
    child->observeStore();
    // Twenty dispatches alternate 1 and 0; round 19 is odd, so the last version holds a count of
    // 0.
    for (int round = 0; round < 20; ++round) {
      store->dispatch(core::App::Action::updateNotificationCount({{"1", round % 2 == 0 ? 1 : 0}}));
    }
    drain();
    EXPECT_FALSE(child->arrow()->showRedDot()) << "the last version has no unread count";
    store->dispatch(core::App::Action::updateNotificationCount({{"1", 4}}));
    drain();
    EXPECT_TRUE(child->arrow()->showRedDot());
    // The subscription is cancelled and the container detached before the container leaves scope.
    child->cancellables().cancelAll();
    ThemeConfiguration::useContainer(nullptr);
  }
  EXPECT_TRUE(violations.empty());
  ui::setUiThreadViolationHandler(previousHandler);
  platform::Runtime::install(previous);
  // The threaded runtime is stopped only after the previous runtime is back in place.
  runtime->stop();
}

}  // namespace
}  // namespace halvoran::uikit
