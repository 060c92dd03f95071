/*
 * Drives alerts through the controller test fixture: presenting one over a root, tapping its
 * actions by title and settling the transitions, then checking the call log, the notification
 * order and what stays presented. Taps only succeed for an enabled action that is present in the
 * alert, and only while the alert is presented.
 */
#include <gtest/gtest.h>

#include "ControllerFixture.h"
#include "platform/ui/app/NotificationCenter.h"
#include "platform/ui/app/UiNotifications.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/PresentationLog.h"
#include "support/Layers.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::ui::test_support {
namespace {

TEST(Alert, ActionHandlerRunsAfterTheDismissalAndCanPresent) {
  UiEnvironment env;
  auto log = std::make_shared<CallLog>();
  const auto root = recording("Root", log);
  const auto window = makeKeyWindow(root);
  const auto next = recording("Next", log);
  const auto alert =
      std::make_shared<AlertController>("Upload Photo", std::nullopt, AlertControllerStyle::alert);
  alert->addAction(std::make_shared<AlertAction>(
      "Take Photo", AlertActionStyle::defaultStyle, [&](AlertAction&) {
        log->push_back("handler, alert still presented: " +
                       std::string(root->presentedViewController() ? "yes" : "no"));
        root->present(next, false);
      }));
  alert->addAction(std::make_shared<AlertAction>("Cancel", AlertActionStyle::cancel));
  NotificationCenter::defaultCenter().addObserver(
      notifications::viewControllerDidDismiss, alert.get(),
      [&](const Notification&) { log->push_back("dismissed"); });
  root->present(alert, true);
  settle();
  // Only the events that the tap causes are counted, not the ones from presenting the alert.
  log->clear();

  EXPECT_TRUE(tapAlertAction("Take Photo"));
  // The tap only starts the animated dismissal, so neither the observer nor the handler has run
  // yet.
  EXPECT_TRUE(log->empty());  // the dismissal takes the transition time
  settle();
  // The dismissal notification comes first, and the handler runs only after the alert has left the
  // root, which is why its own present of Next goes through and loads and shows Next.
  EXPECT_EQ(*log, (CallLog{"dismissed", "handler, alert still presented: no", "Next.load",
                           "Next.willAppear", "Next.didAppear"}));
  EXPECT_EQ(root->presentedViewController(), next);
  // The present made inside the handler was not refused for clashing with the dismissing alert.
  EXPECT_TRUE(PresentationLog::refusals().empty());
}

TEST(Alert, TapRules) {
  UiEnvironment env;
  const auto root = std::make_shared<ViewController>();
  const auto window = makeKeyWindow(root);
  int ran = 0;
  const auto alert = std::make_shared<AlertController>("T", "M", AlertControllerStyle::alert);
  const auto disabled = std::make_shared<AlertAction>("Send", AlertActionStyle::defaultStyle,
                                                      [&](AlertAction&) { ++ran; });
  disabled->setEnabled(false);
  alert->addAction(disabled);
  alert->addAction(std::make_shared<AlertAction>("OK", AlertActionStyle::defaultStyle,
                                                 [&](AlertAction&) { ++ran; }));
  // The alert is built but not presented, so the tap finds nothing to act on.
  EXPECT_FALSE(tapAlertAction(*alert, "OK"));  // not presented yet
  root->present(alert, false);
  EXPECT_FALSE(tapAlertAction("Send"));     // disabled
  EXPECT_FALSE(tapAlertAction("Missing"));  // no such action
  // The failed taps left the alert on screen.
  EXPECT_EQ(root->presentedViewController(), alert);
  alert->setPreferredAction(std::make_shared<AlertAction>("x", AlertActionStyle::cancel));
  // An action that was never added is ignored, so the preferred action stays unset.
  EXPECT_EQ(alert->preferredAction(), nullptr);  // not one of ours
  EXPECT_TRUE(tapAlertAction("OK"));
  settle();
  // Only the enabled "OK" handler ran; the disabled "Send" never did.
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(root->presentedViewController(), nullptr);
  // An alert over the root never makes the root disappear, so the root stays appeared throughout.
  EXPECT_EQ(root->appearance(), ViewController::Appearance::appeared);  // never hidden
}

}  // namespace
}  // namespace halvoran::ui::test_support
