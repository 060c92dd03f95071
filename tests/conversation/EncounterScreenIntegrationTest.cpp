#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "conversation/EncounterViewController.h"
#include "conversation/eventtable/EventStreamViewController.h"
#include "conversation/input/StreamEventInputBar.h"
#include "conversation/input/StreamEventInputViewController.h"
#include "conversation/onboarding/StatePickerStackView.h"
#include "conversation/onboarding/StateSelectionView.h"
#include "conversation/panels/StreamQueueStatusView.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/StreamEvent.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace encounter_screen_integration_test {

using halvoran::test_support::StateWaiter;
namespace drive = ui::test_support;

// The conversation screen pushed over a home screen, on the whole library against the local
// service.
class EncounterScreenIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // How many of the open stream's events have `body`.
  std::size_t eventsWith(const std::string& body) const {
    std::size_t count = 0;
    for (const auto& event : store().state()->activeStream->events.value()) {
      if (event->body == body) ++count;
    }
    return count;
  }

  std::shared_ptr<EncounterViewController> screen_;
  std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(EncounterScreenIntegrationTest, ANewPatientGivesTheLocationThenChatsAndLeaves) {
  StateWaiter waiter(store());
  signInAndOpen(waiter, "stream-visit");
  ASSERT_FALSE(HasFatalFailure());
  onMain([&] {
    stack_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
    window_ = drive::makeKeyWindow(stack_);
    screen_ = EncounterViewController::make();
    stack_->pushViewController(screen_, false);
  });
  // The table's fetch of the stream is the first new version the screen sees.
  ASSERT_TRUE(eventually([&] {
    const auto& panel = *screen_->streamQueueStatusView();
    return !panel.isHidden() && !panel.stateSelectionView()->isHidden();
  }));
  onMain([&] { EXPECT_TRUE(screen_->eventInput()->view()->isHidden()); });

  onMain([&] {
    const auto& picker = screen_->streamQueueStatusView()->stateSelectionView()->statePickerView();
    std::size_t row = 0;
    while (picker->states()[row].code != "CA") ++row;
    ASSERT_TRUE(picker->pickerView()->userSelectRow(row, 0));
    ASSERT_TRUE(drive::tap(*picker->enterChatButton()));
  });
  ASSERT_TRUE(eventually([&] { return !screen_->eventInput()->view()->isHidden(); }));
  onMain([&] {
    EXPECT_TRUE(screen_->currentLocationSet());
    EXPECT_TRUE(screen_->streamQueueStatusView()->isHidden());
  });

  onMain([&] {
    const auto& bar = *screen_->eventInput()->eventInputView();
    ASSERT_TRUE(drive::focus(*bar.textView()));
    ASSERT_TRUE(drive::replace(*bar.textView(), {0, 0}, "Hello from the screen"));
    ASSERT_TRUE(drive::tap(*bar.sendButton()));
  });
  ASSERT_TRUE(eventually([&] { return eventsWith("Hello from the screen") == 1; }));
  // The service answers a moment later; this rig has no socket, so the screen's page load fetches
  // the answer (one load at a time).
  auto loading = std::make_shared<bool>(false);
  ASSERT_TRUE(eventually([&] {
    if (eventsWith("Thanks, I read: Hello from the screen") == 1) return true;
    if (!*loading) {
      *loading = true;
      runFetchEventsOnMainActor([loading] { *loading = false; });
    }
    return false;
  })) << "the provider's answer did not arrive";
  onMain([&] {
    EXPECT_EQ(eventsWith("Hello from the screen"), 1U);
    EXPECT_EQ(eventsWith("Thanks, I read: Hello from the screen"), 1U);
  });

  onMain([&] { screen_->backButton()->goBack(); });
  ASSERT_TRUE(
      waiter.waitFor([](const core::App::State& s) { return !s.activeStream->stream.value(); }));
  ASSERT_TRUE(eventually([&] { return stack_->viewControllers().size() == 1; }));
  onMain([&] { screen_.reset(); });
}

}  // namespace encounter_screen_integration_test
}  // namespace halvoran::conversation
