/*
 * Exercises the view controller helpers through the UI test driver: keyboard toolbars on text
 * fields, visibility, cancel buttons and their dismissal, runOnMain, the top of a presentation
 * chain, and pushing from an opener. Fields are added as subviews of the fixture's screen
 * controller. The fixture clears the host navigation provider and the test-suite flag after each
 * test, since several tests set them. Colours are compared by their light-style hex and alpha
 * through shown.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/TestSuite.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/NavigationController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "platform/ui/navigation/Toolbar.h"
#include "platform/ui/values/Font.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/HostNavigation.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::uikit {
namespace {
namespace view_controller_utilities_test {

namespace driver = ui::test_support;
using FieldPtr = std::shared_ptr<ui::TextField>;

// What a colour shows under light traits ("none" when absent), so that equal dynamic colours
// made apart compare equal.
std::string shown(const std::optional<ui::Color>& color) {
  if (!color) return "none";
  // Resolving under an explicit light style turns a dynamic colour into fixed components, so two
  // dynamic colours built separately give the same string, and half alpha ends in "@0.500000".
  const auto c = color->resolve(ui::TraitCollection{}.withStyle(ui::UserInterfaceStyle::light));
  return c.hexString() + "@" + std::to_string(c.alpha);
}

class ViewControllerUtilitiesTest : public ::testing::Test {
 protected:
  // Clears the global state the tests set, so the next test starts with no host navigation
  // provider and the test-suite flag off.
  ~ViewControllerUtilitiesTest() override {
    setHostNavigationProvider({});
    platform::setRunningTestSuite(false);
  }

  std::vector<FieldPtr> fields(std::size_t count) {
    std::vector<FieldPtr> made;
    for (std::size_t i = 0; i < count; ++i) {
      made.push_back(std::make_shared<ui::TextField>());
      // The screen's view holds each field; the toolbar lifetime test releases a field by removing
      // it from there.
      screen->view()->addSubview(made.back());
    }
    return made;
  }
  static const std::vector<ui::BarButtonItemPtr>& toolbarItems(const ui::TextField& field) {
    // Reads the items of the Toolbar that addKeyboardToolbar installs as the field's input
    // accessory view.
    return std::dynamic_pointer_cast<ui::Toolbar>(field.inputAccessoryView())->items();
  }

  driver::UiEnvironment env;
  ui::ViewControllerPtr screen = std::make_shared<ui::ViewController>();
};

TEST_F(ViewControllerUtilitiesTest, PrevAndNextMoveBetweenFieldsAndStopAtTheEnds) {
  const auto list = fields(3);
  // With prev and next on and done off, each field gets exactly Prev then Next. The first field
  // cannot go back and the last cannot go forward, which gives "-N", "PN", "P-" for three fields.
  addKeyboardToolbar(*screen, list, false, true);
  std::vector<std::string> enabled;
  for (const auto& field : list) {
    const auto& items = toolbarItems(*field);
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->title(), "Prev");
    EXPECT_EQ(items[1]->title(), "Next");
    EXPECT_EQ(items[0]->width(), 30);
    enabled.push_back(std::string(items[0]->isEnabled() ? "P" : "-") +
                      (items[1]->isEnabled() ? "N" : "-"));
  }
  EXPECT_EQ(enabled, (std::vector<std::string>{"-N", "PN", "P-"}));
  // Next on the middle field moves focus to the third, and Prev there moves it back to the second.
  ASSERT_TRUE(driver::focus(*list[1]));
  EXPECT_TRUE(driver::tap(*toolbarItems(*list[1])[1]));
  EXPECT_TRUE(list[2]->isFirstResponder());
  EXPECT_TRUE(driver::tap(*toolbarItems(*list[2])[0]));
  EXPECT_TRUE(list[1]->isFirstResponder());
}

TEST_F(ViewControllerUtilitiesTest, DoneAloneEndsEditingOnce) {
  const auto list = fields(1);
  // With done only, the toolbar is a flexible space followed by Done.
  addKeyboardToolbar(*screen, list, true, false);
  const auto& items = toolbarItems(*list[0]);
  ASSERT_EQ(items.size(), 2U);
  EXPECT_EQ(items[0]->systemItem(), ui::BarButtonSystemItem::flexibleSpace);
  EXPECT_EQ(items[1]->systemItem(), ui::BarButtonSystemItem::done);
  int ended = 0;
  ui::NotificationCenter::defaultCenter().addObserver(ui::notifications::textFieldDidEndEditing,
                                                      nullptr,
                                                      [&](const ui::Notification&) { ++ended; });
  ASSERT_TRUE(driver::focus(*list[0]));
  EXPECT_TRUE(driver::tap(*items[1]));
  EXPECT_FALSE(list[0]->isFirstResponder());
  // Done resigns the field and posts exactly one textFieldDidEndEditing notification.
  EXPECT_EQ(ended, 1);
  // An empty field list is accepted and changes nothing.
  addKeyboardToolbar(*screen, {}, true, true);  // no fields: nothing to do
}

TEST_F(ViewControllerUtilitiesTest, ToolbarItemsDoNotKeepTheirTargetsAlive) {
  auto list = fields(2);
  addKeyboardToolbar(*screen, list, true, true);
  const auto next = toolbarItems(*list[0])[1];
  // With all three buttons on, Next is at index 1 and Done at index 3 of the first field's
  // toolbar.
  const auto done = toolbarItems(*list[0])[3];
  std::weak_ptr<ui::TextField> second = list[1];
  list[1]->removeFromSuperview();
  list.pop_back();
  // The field is freed once the screen and the test let go of it, so the toolbar items do not hold
  // it strongly.
  EXPECT_TRUE(second.expired());
  EXPECT_TRUE(driver::tap(*next));  // a tap on an item whose field is gone does nothing
  std::weak_ptr<ui::View> view = screen->view();
  // Dropping the screen frees its view, so Done is then tapped with nothing left behind it, and
  // the tap must still go through.
  screen.reset();
  EXPECT_TRUE(view.expired());
  EXPECT_TRUE(driver::tap(*done));
}

TEST_F(ViewControllerUtilitiesTest, IsVisibleByParentPresenterOrKeyWindowRoot) {
  struct Case {
    const char* name;
    std::function<ui::ViewControllerPtr(std::vector<std::shared_ptr<void>>& keep)> make;
    bool visible;
  };
  const auto loaded = [] {
    auto c = std::make_shared<ui::ViewController>();
    c->loadViewIfNeeded();
    return c;
  };
  // isVisible is true for a loaded child of a parent (even with no key window), for a presented
  // controller and for the key window's root. It is false for an unloaded view, for a controller
  // in no window, and for the root of a window that a later window has replaced as key.
  const Case cases[] = {
      {"root with no view loaded", [](auto&) { return std::make_shared<ui::ViewController>(); },
       false},
      {"loaded, no key window", [&](auto&) { return loaded(); }, false},
      {"child with view loaded",
       [&](auto& keep) {
         auto parent = loaded();
         auto child = loaded();
         parent->addChild(child);
         keep.push_back(parent);
         return child;
       },
       true},
      {"child with no view loaded",
       [&](auto& keep) {
         auto parent = loaded();
         keep.push_back(driver::makeKeyWindow(parent));
         auto child = std::make_shared<ui::ViewController>();
         parent->addChild(child);
         return child;
       },
       false},
      {"presented",
       [&](auto& keep) {
         auto host = loaded();
         keep.push_back(driver::makeKeyWindow(host));
         auto shown = std::make_shared<ui::ViewController>();
         host->present(shown, false);
         return shown;
       },
       true},
      {"root of the key window",
       [&](auto& keep) {
         auto c = loaded();
         keep.push_back(driver::makeKeyWindow(c));
         return c;
       },
       true},
      {"loaded, another root in the key window",
       [&](auto& keep) {
         keep.push_back(driver::makeKeyWindow(loaded()));
         return loaded();
       },
       false},
      {"root of a window that is not key",
       [&](auto& keep) {
         auto c = loaded();
         keep.push_back(driver::makeKeyWindow(c));
         keep.push_back(driver::makeKeyWindow(loaded()));
         return c;
       },
       false},
  };
  for (const auto& c : cases) {
    // keep outlives the check, so the parents and windows a case builds stay alive while isVisible
    // runs.
    std::vector<std::shared_ptr<void>> keep;  // windows and parents
    const auto controller = c.make(keep);
    EXPECT_EQ(isVisible(*controller), c.visible) << c.name;
  }
}

TEST_F(ViewControllerUtilitiesTest, CancelButtonsTakeTheHostTintAndFadeWhenInactive) {
  struct Case {
    std::optional<ui::Color> hostTint;
    bool hostNavigation;
    ui::Color expected;
  };
  // With no tint on the host bar, or no host navigation at all, the cancel buttons fall back to
  // white.
  const Case cases[] = {{ui::Color::systemRed(), true, ui::Color::systemRed()},
                        {std::nullopt, true, ui::Color::white()},
                        {std::nullopt, false, ui::Color::white()}};
  for (const auto& c : cases) {
    auto host = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    host->navigationBar()->setTintColor(c.hostTint);
    // The provider captures c and host by reference. It is replaced on the next pass and cleared
    // by the fixture's destructor before either goes out of scope.
    setHostNavigationProvider([&] { return c.hostNavigation ? host : nullptr; });
    addLeftCancelButton(screen);
    addRightCancelButton(screen);
    for (const auto& item : {screen->navigationItem()->leftBarButtonItem(),
                             screen->navigationItem()->rightBarButtonItem()}) {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->title(), "Cancel");
      const auto normal = item->titleTextAttributes(ui::controlStateNormal);
      ASSERT_TRUE(normal.has_value());
      EXPECT_EQ(shown(normal->foregroundColor), shown(c.expected));
      EXPECT_EQ(normal->font, ui::Font::systemFont(15, ui::FontWeight::regular));
      // Disabled, selected and highlighted titles keep the normal font and use the normal colour
      // at half alpha.
      for (const auto state :
           {ui::controlStateDisabled, ui::controlStateSelected, ui::controlStateHighlighted}) {
        const auto faded = item->titleTextAttributes(state);
        ASSERT_TRUE(faded.has_value());
        EXPECT_EQ(shown(faded->foregroundColor), shown(c.expected.withAlphaComponent(0.5)));
        EXPECT_EQ(faded->font, normal->font);
      }
    }
  }
}

TEST_F(ViewControllerUtilitiesTest, CancelDismissesAnimatedUnlessATestSuiteRuns) {
  const auto root = std::make_shared<ui::ViewController>();
  const auto window = driver::makeKeyWindow(root);
  // Each pass presents a fresh modal on the same key-window root. The log is cleared after
  // presenting, so it records only the dismissal that Cancel triggers.
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    auto modal = std::make_shared<ui::ViewController>();
    root->present(modal, false);
    addLeftCancelButton(modal);
    ui::PresentationLog::clear();
    EXPECT_TRUE(driver::tap(*modal->navigationItem()->leftBarButtonItem()));
    driver::settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    const auto log = ui::PresentationLog::entries();
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0].kind, ui::PresentationLog::Kind::dismissed);
    // The dismissal is animated only when no test suite is running.
    EXPECT_EQ(log[0].animated, !testSuite);
  }
}

TEST_F(ViewControllerUtilitiesTest, RunOnMainRunsAtOnceOnlyOnTheMainQueueDuringATestSuite) {
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    std::vector<std::string> order;
    // Called from the test body rather than from main-queue work, the block is queued in both
    // modes, so nothing has run before pump.
    runOnMain([&] { order.push_back("off main"); });  // the test body is not main-queue work
    env.runtime()->mainQueue()->async([&] {
      runOnMain([&] { order.push_back("inner"); });
      order.push_back("outer");
    });
    EXPECT_TRUE(order.empty());
    driver::pump();
    // Inside main-queue work during a test suite, runOnMain runs the block at once, giving "inner"
    // before "outer". Otherwise it queues the block behind the current work, so "outer" comes
    // first.
    const std::vector<std::string> expected =
        testSuite ? std::vector<std::string>{"off main", "inner", "outer"}
                  : std::vector<std::string>{"off main", "outer", "inner"};
    EXPECT_EQ(order, expected) << testSuite;
  }
}

TEST_F(ViewControllerUtilitiesTest, TopMostPresentedFollowsTheChain) {
  const auto window = driver::makeKeyWindow(screen);
  // With nothing presented, a controller is its own top.
  EXPECT_EQ(topMostPresented(screen), screen);
  auto first = std::make_shared<ui::ViewController>();
  auto second = std::make_shared<ui::ViewController>();
  screen->present(first, false);
  first->present(second, false);
  // The chain is followed from any controller in it to the last presented one, so screen and first
  // both give second.
  EXPECT_EQ(topMostPresented(screen), second);
  EXPECT_EQ(topMostPresented(first), second);
}

// Hears how the navigation controller shows each new top.
struct ShowRecorder : ui::NavigationControllerDelegate {
  // Records the raw controller pointer and the animation flag for each willShow call, in order.
  void willShow(ui::NavigationController&, ui::ViewController& controller, bool animated) override {
    shown.emplace_back(&controller, animated);
  }
  std::vector<std::pair<ui::ViewController*, bool>> shown;
};

TEST_F(ViewControllerUtilitiesTest,
       PushFromGoesOnTheOpenersNavigationAnimatedUnlessATestSuiteRuns) {
  for (const bool testSuite : {false, true}) {
    platform::setRunningTestSuite(testSuite);
    const auto opener = std::make_shared<ui::ViewController>();
    const auto navigation = ui::NavigationController::make(opener);
    const auto window = driver::makeKeyWindow(navigation);
    const auto recorder = std::make_shared<ShowRecorder>();
    // The recorder sees only calls made after it is set, and the expected list holds just the
    // push.
    navigation->setDelegate(recorder);
    const auto pushed = std::make_shared<ui::ViewController>();
    // pushFrom pushes onto the opener's navigation controller, animated unless a test suite runs.
    pushFrom(opener, pushed);
    driver::settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewControllerPtr>{opener, pushed}))
        << testSuite;
    EXPECT_EQ(recorder->shown,
              (std::vector<std::pair<ui::ViewController*, bool>>{{pushed.get(), !testSuite}}))
        << testSuite;
  }
  // Without a navigation controller, or without an opener, nothing is pushed anywhere.
  const auto alone = std::make_shared<ui::ViewController>();
  const auto window = driver::makeKeyWindow(alone);
  // alone has no navigation controller, and null gives no opener, so screen ends up with no parent
  // and no navigation controller.
  pushFrom(alone, screen);
  pushFrom(nullptr, screen);
  EXPECT_EQ(screen->navigationController(), nullptr);
  EXPECT_EQ(screen->parent(), nullptr);
}

}  // namespace view_controller_utilities_test
}  // namespace
}  // namespace halvoran::uikit
