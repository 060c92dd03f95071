/*
 * Runs the goal detail over the real store, transport and conversation core against the local
 * service. Each test signs in, opens stream-derm, pushes the detail for "goal-walk" on the main
 * thread and waits until its two action buttons exist. UI work runs inside onMain, while waits use
 * eventually or a StateWaiter on the test's own thread. Each test releases its controllers on the
 * main thread before the runtime stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "model/MembershipStream.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/goals/PatientGoalDetailViewController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace goal_integration_test {

using test_support::StateWaiter;

// The goal detail over the real store, transport and conversation core against the local
// service, pushed over a home screen on the runtime's main thread.
class GoalIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // signInAndOpen reports failures through asserts that only return from it, so HasFatalFailure
  // stops openGoal from pushing after a failed sign-in.
  void openGoal() {
    StateWaiter waiter(store());
    signInAndOpen(waiter, "stream-derm");
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      detail_ = PatientGoalDetailViewController::make(101, "goal-walk", care_);
      navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      window_ = ui::test_support::makeKeyWindow(navigation_);
      navigation_->pushViewController(detail_, false);
    });
    // Two buttons mean the goal answer from the service has been shown.
    ASSERT_TRUE(eventually([this] { return detail_->actionButtons().size() == 2; }));
  }

  // Events stay here: a report still on its way when the runtime stops would outlive the test.
  const std::shared_ptr<goal_testing::RecordingCare> care_ =
      std::make_shared<goal_testing::RecordingCare>();
  std::shared_ptr<PatientGoalDetailViewController> detail_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(GoalIntegrationTest, TheGoalLoadsAndNavigateOpensItsStreamWithItsEvents) {
  openGoal();
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] {
    EXPECT_EQ(detail_->titleLabel()->text(), "Walk every day");
    // An end date in 2099 keeps the dates free of the past-due suffix.
    EXPECT_EQ(detail_->datesLabel()->text(), "Start on 3/1/2025\nFinish by 6/30/2099");
    EXPECT_TRUE(ui::test_support::tap(*detail_->actionButtons()[0]));
  });
  StateWaiter waiter(store());
  // Waits until the navigate button's stream, stream-primary, is open and holds events.
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return goal_testing::openWithEvents(s, "stream-primary"); }));
  // Navigating pops the navigation controller back to its root.
  EXPECT_TRUE(eventually([this] { return navigation_->viewControllers().size() == 1; }));
  onMain([this] {
    EXPECT_EQ(care_->buttons, std::vector<std::string>{"start_chat"});
    // The controllers are dropped on the main thread, where they were made.
    detail_.reset();
    navigation_.reset();
  });
}

TEST_F(GoalIntegrationTest, GivingUpOpensTheReasonForm) {
  openGoal();
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] { EXPECT_TRUE(ui::test_support::tap(*detail_->actionButtons()[1])); });
  ASSERT_TRUE(eventually([this] {
    const auto wrapper =
        std::dynamic_pointer_cast<ui::NavigationController>(navigation_->presentedViewController());
    const auto form = wrapper ? std::dynamic_pointer_cast<forms::AssessmentsViewController>(
                                    wrapper->topViewController())
                              : nullptr;
    // The presented form is recognised by the name of its action message.
    return form && form->actionMessages().name == "goal_abandon_with_reason";
  }));
  // Closed before the runtime stops, so nothing is left presenting.
  onMain([this] {
    // The abandon tap records "no".
    EXPECT_EQ(care_->buttons, std::vector<std::string>{"no"});
    navigation_->dismiss(false);
    detail_.reset();
    navigation_.reset();
  });
}

}  // namespace goal_integration_test
}  // namespace halvoran::records
