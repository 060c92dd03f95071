/*
 * Drives the onboarding cards through the real store and network stack against the local service,
 * with the fake conversation screen and queue panel standing in for the real ones. `open` signs
 * in, opens a stream and links panel to screen. A test then records how many requests the service
 * has received and builds and drives a card on the main thread. It waits for the result with a
 * promise or `eventually` and checks only the requests received after that count. The first test
 * checks that saving California sends the profile update and then reloads the stream. The second
 * checks that the intake card fetches the plan's action messages and presents the assessments
 * form.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "OnboardingFixture.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamState.h"
#include "forms/assessment/AssessmentsViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::conversation {
namespace onboarding_integration_test {

using namespace std::chrono_literals;
using halvoran::test_support::StateWaiter;
using test_support::FakeQueuePanel;
using test_support::FakeStreamScreen;

// The fake conversation screen over the real stack against the local service.
class OnboardingIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Signs in and opens `streamId`, with the fake conversation screen in a key window.
  void open(const std::string& streamId) {
    // The waiter is built on the store before the sign-in and given to it, so it sees the state
    // changes the sign-in causes.
    StateWaiter waiter(store());
    signInAndOpen(waiter, streamId);
    // The screen reports the opened stream so the cards act on it and not on the default
    // "stream-1".
    screen_->id = streamId;
    // The panel holds the screen weakly; `screen_` keeps it alive for the whole test.
    panel_->screen = screen_;
    // The window is built on the main thread, where the UI objects are used.
    onMain([this] { window_ = ui::test_support::makeKeyWindow(screen_->controller); });
  }

  std::shared_ptr<const model::MembershipStream> openStream() const {
    // Reads the store's open stream; valid only after `open` has run.
    return store().state()->activeStream->stream.value();
  }

  // The requests after the sign-in, as "METHOD path[?query] body".
  std::vector<std::string> receivedFrom(std::size_t first) const {
    std::vector<std::string> lines;
    const auto all = service_->received();
    // Starts at `first`, a count taken before the action, so only the requests that action caused
    // are listed.
    for (std::size_t i = first; i < all.size(); ++i) {
      const auto& r = all[i];
      // "?query" and " body" are added only when non-empty, for example "GET
      // …/pre_visit_intake?model_id=stream-intake".
      lines.push_back(r.method + " " + r.path + (r.query.empty() ? "" : "?" + r.query) +
                      (r.body.empty() ? "" : " " + r.bodyText()));
    }
    return lines;
  }

  const std::shared_ptr<FakeStreamScreen> screen_ = std::make_shared<FakeStreamScreen>();
  const std::shared_ptr<FakeQueuePanel> panel_ = std::make_shared<FakeQueuePanel>();
  const std::shared_ptr<test_support::RecordingAnalytics> analytics_ =
      std::make_shared<test_support::RecordingAnalytics>();
};

TEST_F(OnboardingIntegrationTest, EnterChatOnCaliforniaSavesTheLocationThenReloadsTheStream) {
  open("stream-visit");
  // An ASSERT failure inside `open` only returns from `open`, so this check stops the test too.
  ASSERT_FALSE(HasFatalFailure());
  // The location card applies only to plans that enable location selection.
  ASSERT_TRUE(openStream()->plan.patientLocationSelectionEnabled);
  const auto before = service_->received().size();

  // The card lives outside the lambda so it still exists while the save runs; it is released on
  // the main thread at the end.
  std::shared_ptr<StateSelectionView> card;
  std::promise<void> saved;
  onMain([&] {
    card = StateSelectionView::make(analytics_);
    card->setDelegate(panel_);
    card->configure(openStream()->patient, openStream()->plan.id, openStream()->id);
    const auto& picker = card->statePickerView();
    std::size_t row = 0;
    while (picker->states()[row].code != "CA") ++row;
    ASSERT_TRUE(picker->pickerView()->userSelectRow(row, 0));
    // Submitting goes through the panel delegate, which saves the location for the screen and
    // calls this block when done.
    picker->submit([this, &saved] {
      EXPECT_TRUE(runtime_->isMainThread()) << "the save ends on the main thread";
      saved.set_value();
    });
  });
  // Fails the test if the save has not finished within 30 seconds.
  ASSERT_EQ(saved.get_future().wait_for(30s), std::future_status::ready);

  // The profile update must come before the stream reload.
  EXPECT_EQ(receivedFrom(before),
            (std::vector<std::string>{R"(PUT /api/sdk/v2/profile {"current_location":"CA"})",
                                      "GET /api/sdk/v2/streams/stream-visit"}));
  onMain([&] {
    // The save also tells the screen that a location is set and updates the signed-in user.
    EXPECT_TRUE(screen_->locationSet);
    EXPECT_EQ((*hud_)->calls, (std::vector<std::string>{"show", "dismiss"}));
    const auto& user = store().state()->currentUser.value();
    EXPECT_EQ(user->currentLocation, "CA");
    card.reset();
  });
}

TEST_F(OnboardingIntegrationTest, AnsweringQuestionsLoadsThePlansFormForTheOpenStream) {
  open("stream-intake");
  ASSERT_FALSE(HasFatalFailure());
  // The plan names the action message the card loads; the test needs "pre_visit_intake".
  const auto name = openStream()->plan.preEncounterActionMessageName;
  ASSERT_EQ(name, "pre_visit_intake");
  const auto before = service_->received().size();

  std::shared_ptr<PreEncounterActionMessageView> card;
  onMain([&] {
    card = PreEncounterActionMessageView::make(analytics_);
    card->setDelegate(panel_);
    card->configure(openStream()->patient, openStream()->plan.id, openStream()->id, *name);
    EXPECT_TRUE(ui::test_support::tap(*card->enterChatButton()));
  });
  // Polls until the screen presents a navigation controller whose top is the assessments form.
  ASSERT_TRUE(eventually([&] {
    const auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(
        screen_->controller->presentedViewController());
    return navigation && std::dynamic_pointer_cast<forms::AssessmentsViewController>(
                             navigation->topViewController());
  }));
  EXPECT_EQ(receivedFrom(before),
            std::vector<std::string>{"GET /api/sdk/v2/streams/stream-intake/action_messages/"
                                     "pre_visit_intake?model_id=stream-intake"});
  onMain([&] {
    EXPECT_EQ((*hud_)->calls, (std::vector<std::string>{"show", "dismiss"}));
    // A single tap reports a single event, tagged with the open stream.
    ASSERT_EQ(analytics_->events.size(), 1u);
    EXPECT_EQ(analytics_->events[0].at("metadata").at("stream_id"), "stream-intake");
    card.reset();
  });
}

}  // namespace onboarding_integration_test
}  // namespace halvoran::conversation
