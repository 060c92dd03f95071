/*
 * Integration test of the care guidance screen's START CHAT over the real store, transport and
 * conversation core. After signing in with stream-derm open, it pushes a CostAndQualityVC for
 * stream-primary onto a navigation controller in a key window. It then taps START CHAT and waits
 * until the store holds stream-primary open with its events. Finally it checks that the screen
 * left the navigation stack and that RecordingCare recorded one start_chat button. Controllers are
 * created, tapped and released through onMain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/MembershipStream.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/care/CostAndQualityVC.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace care_guidance_integration_test {

using test_support::StateWaiter;

// Care guidance over the real store, transport and conversation core against the local service.
class CareGuidanceIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Passed to the screen as its reporter; its buttons list records what each tap reported.
  const std::shared_ptr<goal_testing::RecordingCare> care_ =
      std::make_shared<goal_testing::RecordingCare>();
  std::shared_ptr<CostAndQualityVC> screen_;
  std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(CareGuidanceIntegrationTest, StartChatOpensTheMainStreamWithItsEvents) {
  StateWaiter opened(store());
  // Another stream is open first, so stream-primary can only come from the tap.
  signInAndOpen(opened, "stream-derm");
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] {
    screen_ = CostAndQualityVC::make("Find care", "Near you", "https://care.example.test/", 101,
                                     "stream-primary", care_);
    navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    window_ = ui::test_support::makeKeyWindow(navigation_);
    navigation_->pushViewController(screen_, false);
  });
  ASSERT_TRUE(eventually([this] { return screen_->isViewLoaded(); }));
  onMain([this] { EXPECT_TRUE(ui::test_support::tap(*screen_->startChatBtn())); });
  StateWaiter waiter(store());
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return goal_testing::openWithEvents(s, "stream-primary"); }));
  // Only the root controller remains once the screen has left.
  EXPECT_TRUE(eventually([this] { return navigation_->viewControllers().size() == 1; }));
  onMain([this] {
    EXPECT_EQ(care_->buttons, std::vector<std::string>{"start_chat"});
    // Released on the main queue, where they were made and used.
    screen_.reset();
    navigation_.reset();
  });
}

}  // namespace care_guidance_integration_test
}  // namespace halvoran::records
