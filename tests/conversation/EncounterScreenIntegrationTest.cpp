#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "model/helpers/DateHelper.h"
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

  // The rows the table shows for `events`: one each, and one separator for each day (the messages
  // of a run that crosses midnight fall on two).
  static std::size_t rowsFor(const std::vector<std::shared_ptr<const model::StreamEvent>>& events) {
    std::set<std::int64_t> days;
    for (const auto& event : events)
      days.insert(model::DateHelper::localDayNumber(event->createdAt));
    return events.size() + days.size();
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
  // The table takes each state on a main-queue turn of its own, after the store has it: the rows
  // are counted against the state in the same turn, until the table has caught up. The check
  // already runs on the main thread.
  std::size_t rows = 0;
  std::size_t wanted = 0;
  EXPECT_TRUE(eventually([&] {
    rows = screen_->eventStream()->tableView()->numberOfRows(0);
    wanted = rowsFor(store().state()->activeStream->events.value());
    return rows == wanted;
  })) << rows
      << " rows, " << wanted << " wanted: each event a row, and each day's separator";

  onMain([&] { screen_->backButton()->goBack(); });
  ASSERT_TRUE(
      waiter.waitFor([](const core::App::State& s) { return !s.activeStream->stream.value(); }));
  ASSERT_TRUE(eventually([&] { return stack_->viewControllers().size() == 1; }));
  onMain([&] { screen_.reset(); });
}

}  // namespace encounter_screen_integration_test
}  // namespace halvoran::conversation
