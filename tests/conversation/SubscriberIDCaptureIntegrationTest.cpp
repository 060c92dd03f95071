// The subscriber-ID check through the library's own store, effects and REST layer against the
// local service.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "conversation/subscriber/SubscriberIDCaptureViewController.h"
#include "core/state/app/AppState.h"
#include "core/state/conversation/EventStreamAction.h"
#include "core/state/conversation/EventStreamState.h"
#include "model/Encounter.h"
#include "model/MembershipStream.h"
#include "platform/publisher/Cancellable.h"
#include "platform/ui/controller/NavigationController.h"
#include "support/Layers.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/StyledNavigation.h"

namespace halvoran::conversation {
namespace subscriber_id_capture_integration_test {

// Returns the active stream only when it is stream-primary, so waits don't pass on an empty slot
// or another stream.
const model::MembershipStream* openStream(const App::State& state) {
  const auto& stream = state.activeStream->stream.value();
  return stream && stream->id == "stream-primary" ? stream.get() : nullptr;
}

// The service's patient signed in with "stream-primary" open and waiting for the subscriber ID,
// and the screen presented over the host's screen as the conversation presents it.
class SubscriberIDCaptureIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  void SetUp() override {
    start();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // The sink may run off the test thread, so it records under the mutex; keeping uuids in a set
    // counts one error once however many states carry it.
    errors_ = store().publisher().sink([this](const AppStore::StatePtr& state) {
      const std::lock_guard lock(mutex_);
      if (state->error) errorVersions_.insert(state->error->uuid());
    });
    // Opens the stream, then replaces it in the store with a copy whose queue status asks for the
    // subscriber ID; the wait below confirms the store took it.
    store().dispatch(EventStream::Action::setActiveStream("stream-primary"));
    ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return openStream(s) != nullptr; }));
    auto waiting = *openStream(*store().state());
    auto queue = std::make_shared<model::QueueStatus>();
    queue->status = model::QueueStatus::Status::subscriberVerify;
    waiting.queueStatus = std::move(queue);
    store().dispatch(EventStream::Action::updateStream(
        std::make_shared<const model::MembershipStream>(std::move(waiting))));
    ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
      const auto* stream = openStream(s);
      return stream && stream->queueStatus;
    }));
    onMain([this] {
      window_ = ui::test_support::makeKeyWindow(presenter_);
      model::PayorPlan plan;
      // The payor's name and its ID label; the two optional fields stay empty.
      plan.payor = std::make_shared<const model::Payor>(
          model::Payor{"Acme Health", "Member ID", std::nullopt, std::nullopt});
      screen_ = SubscriberIDCaptureViewController::make(plan, false);
      // Presented inside the styled navigation, from the key window's root.
      presenter_->present(uikit::styled(screen_), false);
    });
  }
  void TearDown() override {
    // Cancelled before the base teardown so the sink stops touching the set and mutex while the
    // fixture is torn down.
    errors_.cancel();
    LiveScreenTest::TearDown();
  }

  // Types `id` into the emptied field and taps VERIFY.
  void verify(const std::string& id) {
    onMain([this, id] {
      auto& field = *screen_->subscriberIDTextField();
      ASSERT_TRUE(ui::test_support::focus(field));
      // Clears the whole text before typing, so each call sends exactly `id`.
      ui::test_support::replace(field, {0, field.text().size()}, "");
      ui::test_support::type(field, id);
      ASSERT_TRUE(ui::test_support::tap(*screen_->verifyButton()));
    });
  }
  std::vector<std::string> checks() const {
    std::vector<std::string> bodies;
    for (const auto& request : service_->received()) {
      // Only benefit check POSTs are kept, in the order the service received them.
      if (request.method == "POST" && request.path == "/api/sdk/v2/rte/benefit_check") {
        bodies.push_back(request.bodyText());
      }
    }
    return bodies;
  }
  std::size_t errorCount() {
    const std::lock_guard lock(mutex_);
    return errorVersions_.size();
  }

  const ui::ViewControllerPtr presenter_ = std::make_shared<ui::ViewController>();
  std::shared_ptr<SubscriberIDCaptureViewController> screen_;
  platform::Cancellable errors_;
  std::mutex mutex_;
  std::set<std::string> errorVersions_;
};

TEST_F(SubscriberIDCaptureIntegrationTest, AFailedCheckReturnsToEditingAndASuccessWaitsVerifying) {
  // A failing check brings the screen out of verifying, raises one store error, re-enables the
  // button and keeps the typed text.
  verify("FAIL-500");
  ASSERT_TRUE(eventually([this] { return !screen_->isVerifying(); }));
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return s.error.has_value(); }));
  // The recording sink hears the state on its own turn, which may follow the waiter's.
  EXPECT_TRUE(eventually([this] { return errorCount() == 1U; }))
      << "the application error is raised once";
  onMain([this] {
    EXPECT_TRUE(screen_->verifyButton()->isEnabled());
    EXPECT_EQ(screen_->subscriberIDTextField()->text(), "FAIL-500");
  });

  // Leading and trailing spaces and the quote reach the service unchanged, escaped only as JSON
  // requires.
  verify(" A-12\"x ");
  ASSERT_TRUE(eventually([this] { return checks().size() == 2; }));
  EXPECT_EQ(checks(), (std::vector<std::string>{R"({"subscriber_id":"FAIL-500"})",
                                                R"({"subscriber_id":" A-12\"x "})"}));
  // The answer came; the screen keeps waiting for the stream to move on.
  onMain([this] { EXPECT_TRUE(screen_->isVerifying()); });
  // The successful check raises no second error.
  EXPECT_EQ(errorCount(), 1U);
  EXPECT_TRUE(presenter_->presentedViewController());
}

}  // namespace subscriber_id_capture_integration_test
}  // namespace halvoran::conversation
