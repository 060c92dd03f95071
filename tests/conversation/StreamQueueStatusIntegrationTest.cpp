/*
 * Drives the queue panel end to end: a fake screen sits on the real store, which talks to the
 * local service. The test signs in and opens "stream-queue", whose visit is waiting with an
 * unassigned status. It then configures the panel on the main thread, taps exit and confirms "End
 * Session". It waits in the store for the visit to disappear and checks that the service received
 * exactly a cancel PUT followed by a stream GET. Finally it configures the panel with the
 * refreshed stream and checks that the spinner clears and the state selection card replaces the
 * headline.
 */
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "conversation/panels/StreamQueueStatusView.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace queue_status_integration_test {

using halvoran::test_support::StateWaiter;
using test_support::FakeStreamScreen;

// The queue panel of a fake conversation screen over the real stack against the local service.
class StreamQueueStatusIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Returns whatever stream the store holds as active; callers dereference it, so they rely on the
  // sign-in or a wait before them having put one there.
  std::shared_ptr<const model::MembershipStream> openStream() const {
    return store().state()->activeStream->stream.value();
  }

  // Acts as the panel's delegate; the test sets its id and locationSet flag, then checks that
  // ending the session cleared locationSet.
  const std::shared_ptr<FakeStreamScreen> screen_ = std::make_shared<FakeStreamScreen>();
  std::shared_ptr<StreamQueueStatusView> panel_;
};

TEST_F(StreamQueueStatusIntegrationTest, EndSessionCancelsTheWaitingVisitAndTheRefreshShowsIt) {
  StateWaiter waiter(store());
  signInAndOpen(waiter, "stream-queue");
  ASSERT_FALSE(HasFatalFailure());
  const auto waiting = openStream();
  ASSERT_TRUE(waiting->activeEncounter);
  ASSERT_TRUE(waiting->queueStatus);
  ASSERT_EQ(waiting->queueStatus->status, model::QueueStatus::Status::unassigned);
  // Counts earlier requests so the checks below look only at those the exit causes; with 5 before,
  // they must land at indexes 5 and 6.
  const auto before = service_->received().size();

  onMain([&] {
    screen_->id = "stream-queue";
    screen_->locationSet = true;
    // The exit confirmation needs a key window to present from, so the screen's controller becomes
    // the root of one.
    window_ = ui::test_support::makeKeyWindow(screen_->controller);
    panel_ = StreamQueueStatusView::make(std::make_shared<test_support::RecordingAnalytics>());
    panel_->setDelegate(screen_);
    panel_->configure(*waiting, *waiting->queueStatus);
    EXPECT_EQ(panel_->headline()->text(), "You are in line");
    ASSERT_TRUE(ui::test_support::tap(*panel_->button()));
  });
  // The alert appears on later main-thread work after the tap, so it is polled for instead of read
  // at once.
  ASSERT_TRUE(eventually([] { return ui::test_support::presentedAlert() != nullptr; }));
  onMain([] { ASSERT_TRUE(ui::test_support::tapAlertAction("End Session")); });
  // Passes once the store's stream for this screen no longer carries a visit.
  ASSERT_TRUE(waiter.waitFor([](const core::App::State& s) {
    const auto& open = s.activeStream->stream.value();
    return open && !open->activeEncounter;
  }));

  const auto all = service_->received();
  ASSERT_EQ(all.size(), before + 2);
  EXPECT_EQ(all[before].method + " " + all[before].path, "PUT /api/sdk/v2/encounters/enc-queue-1");
  // Bodies are compared as parsed JSON, so key order and spacing don't matter.
  EXPECT_EQ(boost::json::parse(all[before].bodyText()),
            boost::json::parse(R"({"state":"canceled"})"));
  EXPECT_EQ(all[before + 1].method + " " + all[before + 1].path,
            "GET /api/sdk/v2/streams/stream-queue");
  onMain([&] {
    // The store changing does not reach the panel by itself, so the spinner from End Session is
    // still on until the next configure.
    EXPECT_TRUE(panel_->button()->loading());
    EXPECT_FALSE(screen_->locationSet);
    const auto refreshed = openStream();
    EXPECT_FALSE(refreshed->queueStatus);
    // The refreshed stream has no queue status, so the one-argument configure is used; it clears
    // the spinner and shows the state selection card in place of the headline.
    panel_->configure(*refreshed);
    EXPECT_FALSE(panel_->button()->loading());
    EXPECT_FALSE(panel_->stateSelectionView()->isHidden());
    EXPECT_TRUE(panel_->headline()->isHidden());
    // Released on the main thread, where it was made and used.
    panel_.reset();
  });
}

}  // namespace queue_status_integration_test
}  // namespace halvoran::conversation
