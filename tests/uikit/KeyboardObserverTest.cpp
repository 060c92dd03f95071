/*
 * Drives KeyboardObserver by posting keyboard notifications on the default NotificationCenter,
 * then checks what it derives. That covers the keyboard height, the content and indicator insets
 * of its scroll view, the single indicator flash, and the handler stored for each phase. Each test
 * reads the results right after post returns, so every post is expected to be handled before it
 * returns.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/view/Window.h"
#include "support/Layers.h"
#include "support/ui/UiDriver.h"
#include "uikit/lists/KeyboardObserver.h"

namespace halvoran::uikit {
namespace {

namespace driver = ui::test_support;
namespace names = ui::notifications;
using Phase = KeyboardObserver::Strategy;

// Spans window y 500 to 800; the scroll view ends at y 700, so its bottom inset becomes 700 − 500
// = 200 and the height 300.
constexpr ui::Rect kKeyboard{0, 500, 400, 300};  // window coordinates

// The end frame is attached only when one is given, so a notification that lacks the key can be
// tested.
void post(const char* name, std::optional<ui::Rect> endFrame) {
  ui::Notification notification{name, nullptr, {}};
  if (endFrame) notification.userInfo[names::keyboardFrameEndKey] = *endFrame;
  ui::NotificationCenter::defaultCenter().post(notification);
}

const char* notificationOf(Phase phase) {
  switch (phase) {
    case Phase::willShow:
      return names::keyboardWillShow;
    case Phase::didShow:
      return names::keyboardDidShow;
    case Phase::willHide:
      return names::keyboardWillHide;
    case Phase::didHide:
      return names::keyboardDidHide;
  }
  return "";
}

// A window 400 × 800 holding a scroll view at y 100, 600 high, inside a parent that may itself be
// scrolled; an observer over it with a handler for every phase that records its calls.
class KeyboardObserverTest : public ::testing::Test {
 protected:
  // Handlers and the scroll view are set before startObserving, so the first posted notification
  // already reaches them.
  KeyboardObserverTest() {
    window->addSubview(parent);
    parent->addSubview(scroll);
    for (const auto phase : {Phase::willShow, Phase::didShow, Phase::willHide, Phase::didHide}) {
      observer->setStrategy(phase,
                            [this, phase](ui::Rect frame) { calls[phase].push_back(frame); });
    }
    observer->setScrollView(scroll);
    observer->startObserving();
  }

  // Declared first, so it is constructed before the views and the observer and destroyed after
  // them.
  driver::UiEnvironment env;
  std::shared_ptr<ui::Window> window = ui::Window::make(ui::Rect{0, 0, 400, 800});
  std::shared_ptr<ui::ScrollView> parent =
      std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 400, 800});
  std::shared_ptr<ui::ScrollView> scroll =
      std::make_shared<ui::ScrollView>(ui::Rect{0, 100, 400, 600});
  // Held by unique_ptr so a test can destroy the observer while notifications are still being
  // posted.
  std::unique_ptr<KeyboardObserver> observer = std::make_unique<KeyboardObserver>();
  std::map<Phase, std::vector<ui::Rect>> calls;
};

TEST_F(KeyboardObserverTest, EachPhaseSetsHeightInsetsAndRunsItsHandler) {
  struct Case {
    const char* name;
    bool withScrollView;
    ui::EdgeInsets before;
    Phase phase;
    std::optional<ui::Rect> frame;
    ui::CGFloat height;
    ui::EdgeInsets after;
  };
  // deep has a bottom of 250, above the 200 overlap, and shallow has 50, below it; together they
  // show that will-show only ever raises the bottom inset.
  const ui::EdgeInsets deep{10, 5, 250, 5};
  const ui::EdgeInsets shallow{10, 5, 50, 5};
  // Without an end frame the zero rect stands in: the keyboard top is window y 0, the height is 0
  // and the bottom inset is 700 − 0 = 700. A keyboard at y 800 gives 700 − 800 = −100, which
  // leaves shallow unchanged.
  const Case cases[] = {
      {"will-show raises", true, {}, Phase::willShow, kKeyboard, 300, {0, 0, 200, 0}},
      {"will-show never lowers", true, deep, Phase::willShow, kKeyboard, 300, deep},
      {"will-show replaces the other sides",
       true,
       shallow,
       Phase::willShow,
       kKeyboard,
       300,
       {0, 0, 200, 0}},
      {"keyboard below the view", true, shallow, Phase::willShow, ui::Rect{0, 800, 400, 0}, 0,
       shallow},
      {"no end frame: the window's origin",
       true,
       {},
       Phase::willShow,
       std::nullopt,
       0,
       {0, 0, 700, 0}},
      {"no scroll view", false, {}, Phase::willShow, kKeyboard, 300, {}},
      {"did-show keeps insets", true, shallow, Phase::didShow, kKeyboard, 300, shallow},
      {"will-hide zeroes all four", true, deep, Phase::willHide, kKeyboard, 0, {}},
      {"will-hide without scroll view", false, deep, Phase::willHide, kKeyboard, 0, {}},
      {"did-hide keeps insets", true, deep, Phase::didHide, kKeyboard, 0, deep},
  };
  for (const auto& c : cases) {
    scroll->setContentInset(c.before);
    scroll->setScrollIndicatorInsets(c.before);
    observer->setScrollView(c.withScrollView ? scroll : nullptr);
    calls.clear();
    post(notificationOf(c.phase), c.frame);
    EXPECT_EQ(observer->keyboardHeight(), c.height) << c.name;
    // With no scroll view set, the after column is ignored and the insets must stay as they were
    // before the post.
    const auto expected = c.withScrollView ? c.after : c.before;
    EXPECT_EQ(scroll->contentInset(), expected) << c.name;
    EXPECT_EQ(scroll->scrollIndicatorInsets(), expected) << c.name;
    // Only the posted phase's handler may have run, and it must have run exactly once.
    ASSERT_EQ(calls.size(), 1U) << c.name;
    ASSERT_EQ(calls[c.phase].size(), 1U) << c.name;
    EXPECT_EQ(calls[c.phase][0], c.frame.value_or(ui::Rect{})) << c.name;
  }
}

TEST_F(KeyboardObserverTest, OverlapCountsTheScrollOfTheParent) {
  // Scrolling the parent by 50 moves the view to window y 50–650, so the overlap is 650 − 500 =
  // 150.
  parent->setContentOffset({0, 50});
  post(names::keyboardWillShow, kKeyboard);
  EXPECT_EQ(scroll->contentInset().bottom, 150);  // the view's top stands at 50 in the window
}

// Both observers hear every post. The fixture's observer flashes on the first did-show, and late
// spends its one flash while it has no scroll view, so the count stays at 1.
TEST_F(KeyboardObserverTest, FlashesOnTheFirstDidShowOnlyEvenWithoutAScrollView) {
  post(names::keyboardDidShow, kKeyboard);
  post(names::keyboardDidShow, kKeyboard);
  EXPECT_EQ(scroll->scrollIndicatorFlashCount(), 1);

  KeyboardObserver late;
  late.startObserving();
  post(names::keyboardDidShow, kKeyboard);  // nothing to flash, and the flash is used up
  late.setScrollView(scroll);
  post(names::keyboardDidShow, kKeyboard);
  EXPECT_EQ(scroll->scrollIndicatorFlashCount(), 1);
}

TEST_F(KeyboardObserverTest, AHandlerMayReplaceHandlersAndOnlyTheLastStoredRuns) {
  std::vector<std::string> ran;
  observer->setStrategy(Phase::willShow, [&](ui::Rect) {
    ran.emplace_back("first");
    observer->setStrategy(Phase::willShow, [&](ui::Rect) { ran.emplace_back("second"); });
    observer->setStrategy(Phase::willShow, [&](ui::Rect) { ran.emplace_back("third"); });
  });
  post(names::keyboardWillShow, kKeyboard);  // returns: no handler waits on the guard
  post(names::keyboardWillShow, kKeyboard);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

// Observing is restarted before the reset, so the last post checks that destruction alone
// unregisters the observer.
TEST_F(KeyboardObserverTest, HearsNothingOnceStoppedOrGone) {
  observer->stopObserving();
  post(names::keyboardWillShow, kKeyboard);
  EXPECT_EQ(observer->keyboardHeight(), 0);
  EXPECT_TRUE(calls.empty());
  observer->startObserving();
  observer.reset();
  post(names::keyboardWillShow, kKeyboard);  // a destroyed observer is no longer registered
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(scroll->contentInset(), ui::EdgeInsets{});
}

// Once the view is destroyed the observer reports no scroll view, but it still takes the height,
// 300, from the end frame.
TEST_F(KeyboardObserverTest, HoldsTheScrollViewWeakly) {
  std::weak_ptr<ui::ScrollView> held = scroll;
  scroll->removeFromSuperview();
  scroll.reset();
  EXPECT_TRUE(held.expired());
  post(names::keyboardWillShow, kKeyboard);
  EXPECT_EQ(observer->scrollView(), nullptr);
  EXPECT_EQ(observer->keyboardHeight(), 300);
}

}  // namespace
}  // namespace halvoran::uikit
