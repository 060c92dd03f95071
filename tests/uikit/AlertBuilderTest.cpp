/*
 * Tests that AlertBuilder presents alerts through a shared wait queue. A repeat of the alert on
 * top is dropped. Any other alert waits and comes out in order, one at a time, after the shown one
 * is dismissed. A waiting alert whose presenting screen is released is discarded. The fixture
 * builds a key window around a root controller, and its helpers present and then settle the UI
 * driver, so checks see the state after animations end. Other tests cover the default OK action,
 * the yes/no helper, styling, the popover source and lookup through the DI container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/ThemeStoreFixture.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/alerts/AlertWaitQueue.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/theme/Styles.h"

namespace halvoran::uikit {
namespace {

namespace driver = ui::test_support;
using Style = ui::AlertControllerStyle;

// An alert that notes whether it came on screen from work run on the main queue.
class WatchedAlert : public ui::AlertController {
 public:
  using AlertController::AlertController;
  // Records the thread the alert appears on; it stays nullopt for an alert that never appears, so
  // the later comparison with true also fails for an alert that was never shown.
  void viewWillAppear(bool animated) override {
    AlertController::viewWillAppear(animated);
    onMainQueue = platform::isMainThread();
  }
  std::optional<bool> onMainQueue;
};

class AlertBuilderTest : public ::testing::Test {
 protected:
  // The queue is a process-wide singleton, so it is reset both before and after each test;
  // otherwise an alert left waiting by one test would show up in the next.
  AlertBuilderTest() { AlertWaitQueue::shared().reset(); }
  ~AlertBuilderTest() override { AlertWaitQueue::shared().reset(); }

  // Because it settles after present(), on return the alert is either on screen, dropped as a
  // repeat, or waiting in the queue.
  std::shared_ptr<AlertBuilder> show(const ui::ViewControllerPtr& from, const std::string& message,
                                     const std::string& title = "Title") {
    auto builder = AlertBuilder::make()->init(from, title, message, Style::alert);
    builder->present();
    driver::settle();
    return builder;
  }
  // The message of the alert on top of the window's chain; empty when none shows.
  static std::string shownMessage() {
    const auto alert = driver::presentedAlert();
    return alert ? alert->message().value_or("<none>") : "";
  }
  static void dismissShown() {
    ASSERT_TRUE(driver::tapAlertAction("OK"));
    driver::settle();
  }
  // How many alerts stand in the window's presentation chain.
  std::size_t alertsInChain() const {
    std::size_t count = 0;
    // Follows the presented chain from root to its end and counts only AlertController entries, so
    // a plain sheet in between is skipped; root→alert gives 1.
    for (auto c = root->presentedViewController(); c; c = c->presentedViewController()) {
      count += std::dynamic_pointer_cast<ui::AlertController>(c) ? 1 : 0;
    }
    return count;
  }

  // Members initialise in declaration order, and theme reads env.runtime(), so env must stay
  // declared first; window is built last, around root.
  driver::UiEnvironment env;
  test_support::ThemeStoreFixture theme{env.runtime()};
  ui::ViewControllerPtr root = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window = driver::makeKeyWindow(root);
};

TEST_F(AlertBuilderTest, AddsOkOnlyToAnAlertWithoutActions) {
  struct Case {
    std::vector<std::string> actions;
    std::vector<std::string> expected;
  };
  // With no actions the builder adds a single OK; the two given actions are kept as they are, with
  // no OK appended.
  const Case cases[] = {{{}, {"OK"}}, {{"Retry", "Cancel"}, {"Retry", "Cancel"}}};
  for (const auto& c : cases) {
    auto builder = AlertBuilder::make()->init(root, "T", "M", Style::alert);
    for (const auto& title : c.actions) {
      builder->alert()->addAction(
          builder->actionBuilder(title, ui::AlertActionStyle::defaultStyle, {}));
    }
    builder->present();
    driver::settle();
    std::vector<std::string> titles;
    for (const auto& action : driver::presentedAlert()->actions()) {
      titles.push_back(action->title().value_or(""));
    }
    EXPECT_EQ(titles, c.expected);
    // Dismissed before the next case, so the next case's alert is presented rather than held back
    // behind this one.
    driver::presentedAlert()->dismiss(false);
    driver::settle();
  }
}

// A yes-or-no question: NO (cancel) then YES in the asked style, each tap running only its action;
// a NO without an action only closes the alert.
TEST_F(AlertBuilderTest, ANoYesQuestionRunsTheActionOfTheAnswerTapped) {
  // Each pass presents a fresh alert and taps one answer; the list must then hold only that
  // answer's tag.
  for (const char* answer : {"NO", "YES"}) {
    SCOPED_TRACE(answer);
    std::vector<std::string> ran;
    presentNoYesAlert(
        root, "Leave?", "Sure?", ui::AlertActionStyle::destructive,
        [&ran] { ran.emplace_back("yes"); }, [&ran] { ran.emplace_back("no"); });
    driver::settle();
    const auto alert = driver::presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Leave?");
    EXPECT_EQ(alert->message(), "Sure?");
    ASSERT_EQ(alert->actions().size(), 2U);
    EXPECT_EQ(alert->actions()[0]->title(), "NO");
    EXPECT_EQ(alert->actions()[0]->style(), ui::AlertActionStyle::cancel);
    EXPECT_EQ(alert->actions()[1]->title(), "YES");
    EXPECT_EQ(alert->actions()[1]->style(), ui::AlertActionStyle::destructive);
    ASSERT_TRUE(driver::tapAlertAction(answer));
    driver::settle();
    EXPECT_EQ(ran, std::vector<std::string>{answer == std::string("NO") ? "no" : "yes"});
    EXPECT_FALSE(driver::presentedAlert());
  }
  // With nullptr for the NO callback, the NO action has no handler, yet tapping it still closes
  // the alert.
  presentNoYesAlert(root, "Leave?", "Sure?", ui::AlertActionStyle::defaultStyle, nullptr);
  driver::settle();
  ASSERT_TRUE(driver::presentedAlert());
  EXPECT_FALSE(driver::presentedAlert()->actions()[0]->handler());
  ASSERT_TRUE(driver::tapAlertAction("NO"));
  driver::settle();
  EXPECT_FALSE(driver::presentedAlert());
}

TEST_F(AlertBuilderTest, DropsARepeatOfTheAlertOnTopAndQueuesAnyOther) {
  show(root, "first");
  show(root, "first");   // the same title and message: dropped
  show(root, "second");  // same title, other message: waits
  EXPECT_EQ(shownMessage(), "first");
  // Only "second" waits; the dropped repeat never enters the queue.
  EXPECT_EQ(AlertWaitQueue::shared().waitingCount(), 1U);
  dismissShown();
  EXPECT_EQ(shownMessage(), "second");
  dismissShown();
  EXPECT_EQ(shownMessage(), "");
  // No presentation was refused, so the queue never tried to present while another alert was still
  // on screen.
  EXPECT_TRUE(ui::PresentationLog::refusals().empty());
}

TEST_F(AlertBuilderTest, ReleasesWaitingAlertsInOrderOneAtATimeOnTheMainQueue) {
  show(root, "fourth");
  std::vector<std::shared_ptr<WatchedAlert>> queued;
  for (const std::string message : {"one", "two", "three"}) {
    auto builder = AlertBuilder::make()->init(root, "Title", message, Style::alert);
    // A WatchedAlert is put in through setAlert so that each queued alert records the thread it
    // appears on.
    queued.push_back(std::make_shared<WatchedAlert>("Title", message, Style::alert));
    builder->setAlert(queued.back());
    builder->present();
  }
  driver::settle();
  EXPECT_EQ(shownMessage(), "fourth");
  for (const std::string expected : {"one", "two", "three"}) {
    dismissShown();
    EXPECT_EQ(shownMessage(), expected);
    // At every step exactly one alert stands in the chain, so a released alert never stacks on the
    // one before it.
    EXPECT_EQ(alertsInChain(), 1U);
  }
  dismissShown();
  EXPECT_EQ(shownMessage(), "");
  // Every queued alert must have appeared, and each one from the main thread.
  for (const auto& alert : queued) EXPECT_EQ(alert->onMainQueue, true);
  EXPECT_TRUE(ui::PresentationLog::refusals().empty());
}

TEST_F(AlertBuilderTest, TheNextWaitingAlertGoesOnlyOnceTheOneBeforeIsOnScreen) {
  const auto otherRoot = std::make_shared<ui::ViewController>();
  const auto otherWindow = driver::makeKeyWindow(otherRoot);
  show(root, "first here");
  show(otherRoot, "first there");
  show(root, "second here");
  show(otherRoot, "second there");
  const auto messageOver = [](const ui::ViewControllerPtr& c) {
    const auto alert = std::dynamic_pointer_cast<ui::AlertController>(topMostPresented(c));
    return alert ? alert->message().value_or("") : "";
  };
  ASSERT_TRUE(driver::tapAlertAction(
      *std::dynamic_pointer_cast<ui::AlertController>(root->presentedViewController()), "OK"));
  // The second tap comes shortly after the first, while the alert released over root is still
  // animating in.
  driver::advance(0.05);
  ASSERT_TRUE(driver::tapAlertAction(
      *std::dynamic_pointer_cast<ui::AlertController>(otherRoot->presentedViewController()), "OK"));
  // Both shown alerts are gone; the first waiting one is still coming in, so the other waits.
  driver::advance(0.35);
  EXPECT_EQ(messageOver(root), "second here");
  EXPECT_EQ(messageOver(otherRoot), "");
  // Once that alert is fully on screen, the queue releases the next one over otherRoot.
  driver::settle();
  EXPECT_EQ(messageOver(otherRoot), "second there");
}

TEST_F(AlertBuilderTest, TheTappedActionsHandlerRunsBeforeTheNextAlertShows) {
  show(root, "first");
  show(root, "second");
  auto sheet = std::make_shared<ui::ViewController>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::formSheet);
  const auto first = driver::presentedAlert();
  auto handled =
      std::make_shared<ui::AlertAction>("Go", ui::AlertActionStyle::defaultStyle,
                                        [&](ui::AlertAction&) { root->present(sheet, false); });
  first->addAction(handled);
  ASSERT_TRUE(first->tap(handled));
  driver::settle();
  EXPECT_EQ(shownMessage(), "second");
  EXPECT_EQ(driver::presentedAlert()->presentingViewController(), sheet);
}

TEST_F(AlertBuilderTest, AnAlertWhoseScreenIsReleasedWhileWaitingIsNeverShown) {
  show(root, "showing");
  auto child = std::make_shared<ui::ViewController>();
  root->addChild(child);
  root->view()->addSubview(child->view());
  child->didMove(root);
  show(child, "orphan");
  ASSERT_EQ(AlertWaitQueue::shared().waitingCount(), 1U);
  // The full containment removal, followed by dropping the last test reference, releases the
  // waiting alert's presenter before the shown alert is dismissed.
  child->willMove(nullptr);
  child->view()->removeFromSuperview();
  child->removeFromParent();
  child.reset();
  dismissShown();
  EXPECT_EQ(shownMessage(), "");
  // The orphaned alert leaves the queue without being shown.
  EXPECT_EQ(AlertWaitQueue::shared().waitingCount(), 0U);
}

TEST_F(AlertBuilderTest, ShowsOverTheLastOfTheSheetsTheScreenPresents) {
  auto lower = std::make_shared<ui::ViewController>();
  auto upper = std::make_shared<ui::ViewController>();
  root->present(lower, false);
  lower->present(upper, false);
  show(root, "over");
  // Presenting from root lands on upper, the end of root's chain of presented sheets.
  EXPECT_EQ(driver::presentedAlert()->presentingViewController(), upper);
}

TEST_F(AlertBuilderTest, ReleasedScreenOrMissingScreenPresentsNothing) {
  auto gone = std::make_shared<ui::ViewController>();
  auto builder = AlertBuilder::make()->init(gone, "T", "M", Style::alert);
  // Once the test's only reference to the presenter is dropped, present() must show nothing and
  // log no presentation entry at all.
  gone.reset();
  builder->present();
  driver::settle();
  EXPECT_EQ(shownMessage(), "");
  EXPECT_TRUE(ui::PresentationLog::entries().empty());
}

TEST_F(AlertBuilderTest, ConfiguresTintInterfaceStyleAndPopoverSource) {
  HalvoranConfig::Values values;
  values.overrideUserInterfaceStyle = ui::UserInterfaceStyle::dark;
  // Running the runtime until idle lets the dark override take effect before the builder reads it.
  theme.updateConfig(values);
  env.runtime()->runUntilIdle();
  // The pad idiom gives the action sheet a popover presentation controller.
  driver::setIdiom(ui::UserInterfaceIdiom::pad);
  auto source = std::make_shared<ui::View>(ui::Rect{5, 6, 0, 20});
  const auto alert =
      AlertBuilder::make()->init(root, std::nullopt, "M", Style::actionSheet, source)->alert();
  EXPECT_EQ(alert->title(), std::nullopt);
  EXPECT_EQ(alert->preferredStyle(), Style::actionSheet);
  EXPECT_EQ(alert->view()->explicitTintColor(), Styles::color(Styles::Color::text));
  EXPECT_EQ(alert->overrideUserInterfaceStyle(), ui::UserInterfaceStyle::dark);
  EXPECT_EQ(alert->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::dark);
  const auto popover = alert->popoverPresentationController();
  ASSERT_NE(popover, nullptr);
  EXPECT_EQ(popover->sourceView(), source);
  // The source rect {5,6,0,20} becomes {0,0,1,20}: the origin moves to zero, the zero width
  // becomes 1 and the height is kept.
  EXPECT_EQ(popover->sourceRect(), (ui::Rect{0, 0, 1, 20}));
}

TEST_F(AlertBuilderTest, ContainerGivesTheRegisteredBuilderElseAFreshOne) {
  // The empty container has no registration, so each call builds a new builder with no originating
  // controller.
  const DI empty({}, DI::Context{env.runtime(), nullptr});
  const auto a = alertBuilder(empty);
  const auto b = alertBuilder(empty);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->originatingVC(), nullptr);
  const auto planted = AlertBuilder::make();
  const DI withBuilder(
      {DI::service(alertBuilderKey, [planted](const DI::Context&) { return planted; })},
      DI::Context{env.runtime(), nullptr});
  // A registered factory's instance is returned on every call, not a fresh builder.
  EXPECT_EQ(alertBuilder(withBuilder), planted);
  EXPECT_EQ(alertBuilder(withBuilder), planted);
}

}  // namespace
}  // namespace halvoran::uikit
