/*
 * Exercises the application-wide services through the UI test environment. It covers keyboard
 * notifications and frame conversion into a scrolled view, application state and text-size and
 * orientation notifications, observer removal through tokens and owners, even during a post, the
 * key window's safe area, and URL opening. It also checks that view changes made off the UI thread
 * are reported, and that accessibility posts are recorded. Observers go on the default center,
 * except where a local center isolates one test, and the violation handler is swapped in and
 * restored around its test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

#include "platform/ui/app/Accessibility.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Keyboard.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/app/UiThread.h"
#include "platform/ui/control/Button.h"
#include "platform/ui/control/TextField.h"
#include "platform/ui/controller/ViewController.h"
#include "platform/ui/view/ScrollView.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

TEST(Keyboard, NotificationsCarryFramesAndTheOverlapFollowsScrolling) {
  UiEnvironment env;
  const auto screen = std::make_shared<ViewController>();
  const auto window = makeKeyWindow(screen);  // 375 × 812
  // The scroll view starts 100 points down in the window and is 600 tall.
  const auto scroll = std::make_shared<ScrollView>(Rect{0, 100, 375, 600});
  const auto content = std::make_shared<View>(Rect{0, 0, 375, 2000});
  screen->view()->addSubview(scroll);
  scroll->addSubview(content);
  // Scrolling by 250 moves content coordinates, so conversions below must add the offset back.
  scroll->setContentOffset({0, 250});

  std::vector<std::string> names;
  std::optional<Rect> end;
  std::optional<double> duration;
  auto& center = NotificationCenter::defaultCenter();
  for (const char* name : {notifications::keyboardWillShow, notifications::keyboardDidShow,
                           notifications::keyboardWillHide, notifications::keyboardDidHide}) {
    // Each observer is registered with no object and records the name, plus the end frame and
    // duration when the notification carries them.
    center.addObserver(name, nullptr, [&](const Notification& n) {
      names.push_back(n.name);
      if (const auto* r = n.value<Rect>(notifications::keyboardFrameEndKey)) end = *r;
      if (const auto* d = n.value<double>(notifications::keyboardAnimationDurationKey)) {
        duration = *d;
      }
    });
  }
  showKeyboard(300, 0.4);  // top edge at y = 512 in the window
  // A 300-point keyboard on an 812-point window starts at 812 - 300 = 512.
  EXPECT_EQ(end, (Rect{0, 512, 375, 300}));
  EXPECT_EQ(duration, 0.4);
  EXPECT_EQ(Keyboard::shared().visibleHeight(), 300);
  // Into the scroll view's content coordinates (its offset counts); overlap = maxY(bounds) -
  // minY(converted) = (250 + 600) - (512 - 100 + 250) = 188.
  const Rect converted = scroll->convert(*end, nullptr);
  EXPECT_EQ(converted.minY(), 662);
  EXPECT_EQ(scroll->bounds().maxY() - converted.minY(), 188);
  // From a view inside the scroll view to the window and back.
  EXPECT_EQ(window->convert(Rect{0, 0, 10, 10}, content.get()).minY(), 100 - 250);

  hideKeyboard();
  // Each show and hide produces both its will and did notification, in that order.
  EXPECT_EQ(names, (std::vector<std::string>{
                       notifications::keyboardWillShow, notifications::keyboardDidShow,
                       notifications::keyboardWillHide, notifications::keyboardDidHide}));
  EXPECT_EQ(Keyboard::shared().visibleHeight(), 0);
}

TEST(Application, StateNotificationsArriveInOrderAndRemovedObserversHearNothing) {
  UiEnvironment env;
  auto& app = Application::shared();
  auto& center = NotificationCenter::defaultCenter();
  std::vector<std::string> heard;
  std::vector<std::string> removedHeard;
  const char* names[] = {
      notifications::applicationDidBecomeActive, notifications::applicationWillResignActive,
      notifications::applicationDidEnterBackground, notifications::applicationWillEnterForeground};
  std::vector<NotificationCenter::Token> removed;
  for (const char* name : names) {
    // These observers are bound to the application object and stay registered.
    center.addObserver(name, &app, [&](const Notification& n) { heard.push_back(n.name); });
    // The second set is kept by token only so that it can be removed before any state change.
    removed.push_back(center.addObserver(
        name, nullptr, [&](const Notification& n) { removedHeard.push_back(n.name); }));
  }
  for (const auto token : removed) center.removeObserver(token);

  app.setApplicationState(ApplicationState::background);  // through inactive
  app.setApplicationState(ApplicationState::active);
  // Leaving active resigns and then enters the background; returning enters the foreground and
  // then becomes active.
  EXPECT_EQ(heard, (std::vector<std::string>{notifications::applicationWillResignActive,
                                             notifications::applicationDidEnterBackground,
                                             notifications::applicationWillEnterForeground,
                                             notifications::applicationDidBecomeActive}));
  // Observers removed by token hear none of the four changes.
  EXPECT_TRUE(removedHeard.empty());
}

TEST(NotificationCenter, AnObserverRemovedDuringAPostHearsNothingMore) {
  // A local center keeps these observers off the default center.
  NotificationCenter center;
  std::vector<int> heard;
  // The lambda captures the token by reference, so it removes the value assigned on the next
  // statement.
  NotificationCenter::Token second = 0;
  const int owner = 0;
  center.addObserver("n", nullptr, [&](const Notification&) {
    heard.push_back(1);
    // Removing the second observer in the middle of the first post keeps it from being called in
    // that same post.
    center.removeObserver(second);
  });
  second = center.addObserver("n", nullptr, [&](const Notification&) { heard.push_back(2); });
  // The trailing owner argument lets removeObservers drop this observer without a token.
  center.addObserver(
      "n", nullptr, [&](const Notification&) { heard.push_back(3); }, &owner);
  center.post("n");
  center.removeObservers(&owner);
  center.post("n");
  // The first post reaches 1 and 3 and skips the removed 2; after the owner's removal, the second
  // post reaches only 1.
  EXPECT_EQ(heard, (std::vector<int>{1, 3, 1}));
}

TEST(Application, TextSizeAndOrientationChangesArePosted) {
  UiEnvironment env;
  std::vector<std::string> heard;
  std::optional<ContentSizeCategory> category;
  auto& center = NotificationCenter::defaultCenter();
  center.addObserver(
      notifications::contentSizeCategoryDidChange, nullptr, [&](const Notification& n) {
        heard.push_back(n.name);
        if (const auto* c =
                n.value<ContentSizeCategory>(notifications::contentSizeCategoryNewValueKey)) {
          category = *c;
        }
      });
  center.addObserver(notifications::deviceOrientationDidChange, nullptr,
                     [&](const Notification& n) { heard.push_back(n.name); });
  // A style change posts no text-size notification.
  setStyle(UserInterfaceStyle::dark);  // no text-size change
  setContentSizeCategory(ContentSizeCategory::accessibilityLarge);
  setOrientation(DeviceOrientation::landscapeLeft);
  // Setting the same orientation again posts nothing, so it appears only once below.
  setOrientation(DeviceOrientation::landscapeLeft);  // no change
  EXPECT_EQ(heard, (std::vector<std::string>{notifications::contentSizeCategoryDidChange,
                                             notifications::deviceOrientationDidChange}));
  EXPECT_EQ(category, ContentSizeCategory::accessibilityLarge);
  EXPECT_EQ(Application::shared().preferredContentSizeCategory(),
            ContentSizeCategory::accessibilityLarge);
}

TEST(Application, WindowsRootsSafeAreaAndOpenedURLs) {
  UiEnvironment env;
  const auto screen = std::make_shared<ViewController>();
  const auto window = makeKeyWindow(screen);
  window->setSafeAreaInsets({47, 0, 34, 0});
  EXPECT_EQ(Application::shared().keyWindow(), window);
  // The screen's view takes the insets set on its window.
  EXPECT_EQ(screen->view()->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
  // A view in no window has zero insets.
  EXPECT_EQ(std::make_shared<View>()->safeAreaInsets(), EdgeInsets{});

  std::optional<bool> opened;
  Application::shared().open("tel:5551234", [&](bool ok) { opened = ok; });
  // The completion is not called during open; it waits for the next main-queue turn.
  EXPECT_FALSE(opened);
  pump();
  EXPECT_EQ(opened, true);
  EXPECT_FALSE(Application::shared().canOpenURL("unknown-scheme://x"));
  // Only the URL that was opened is logged, not the one queried with canOpenURL.
  EXPECT_EQ(Application::shared().openedURLs(), std::vector<std::string>{"tel:5551234"});
}

// Each change made from another thread is reported once, under its name; the same changes on the UI
// thread report nothing.
TEST(UiThread, ViewChangesOffTheUiThreadAreReported) {
  UiEnvironment env;
  std::vector<std::string> violations;
  const auto previous =
      setUiThreadViolationHandler([&](const char* what) { violations.emplace_back(what); });
  const auto parent = std::make_shared<View>();
  const auto child = std::make_shared<View>();
  const auto field = std::make_shared<TextField>();
  const auto button = std::make_shared<Button>();
  parent->addSubview(child);
  parent->addSubview(field);
  // Each name is the text the violation handler is expected to receive first for its change.
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"frame",
       [&] {
         child->setFrame({0, 0, 1, 1});
       }},
      {"alpha", [&] { child->setAlpha(0.5); }},
      {"backgroundColor", [&] { child->setBackgroundColor(Color::systemRed()); }},
      {"setHidden", [&] { child->setHidden(true); }},
      {"setNeedsLayout", [&] { child->setNeedsLayout(); }},
      {"layoutIfNeeded", [&] { parent->layoutIfNeeded(); }},
      {"setNeedsDisplay", [&] { child->setNeedsDisplay(); }},
      {"displayIfNeeded", [&] { child->displayIfNeeded(); }},
      {"becomeFirstResponder", [&] { field->becomeFirstResponder(); }},
      {"resignFirstResponder", [&] { field->resignFirstResponder(); }},
      {"sendActions", [&] { button->sendActions(touchUpInside); }},
      {"insertSubview", [&] { parent->addSubview(std::make_shared<View>()); }},
      {"removeFromSuperview", [&] { child->removeFromSuperview(); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    violations.clear();
    // The same change is made on the UI thread first and must report nothing.
    change();  // on the UI thread: fine
    EXPECT_TRUE(violations.empty());
    // Joining ensures the violations list is read only after the other thread has finished.
    std::thread(change).join();
#ifdef NDEBUG
    // Builds with NDEBUG report nothing, even off the UI thread.
    EXPECT_TRUE(violations.empty());
#else
    ASSERT_FALSE(violations.empty());
    EXPECT_EQ(violations.front(), name);
#endif
  }
  // Restores the previous handler so that later tests keep their own reporting.
  setUiThreadViolationHandler(previous);
}

TEST(Accessibility, AnnouncementsAndFocusChangesAreRecorded) {
  UiEnvironment env;
  const auto view = std::make_shared<View>();
  Accessibility::post(AccessibilityNotification::announcement, "Message sent");
  Accessibility::post(AccessibilityNotification::layoutChanged, view);
  EXPECT_EQ(Accessibility::announcements(), std::vector<std::string>{"Message sent"});
  // The second post is the layout change; its element is held weakly and is still alive here.
  EXPECT_EQ(Accessibility::posts().at(1).element.lock(), view);
}

}  // namespace
}  // namespace halvoran::ui::test_support
