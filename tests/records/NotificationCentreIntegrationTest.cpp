#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <memory>
#include <string>
#include <vector>

#include "GoalFixture.h"
#include "core/effects/ProfileEffects.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppState.h"
#include "platform/ui/controller/NavigationController.h"
#include "records/notifications/InAppNotificationsViewController.h"
#include "shell/header/UserHeaderViewController.h"
#include "support/Layers.h"
#include "support/core/StateWaiter.h"
#include "support/service/ServiceScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::records {
namespace notification_centre_integration_test {

using test_support::StateWaiter;

// The centre over the real store, transport and conversation core against the local service,
// presented over a home screen on the runtime's main thread.
class NotificationCentreIntegrationTest : public testing_service::ServiceScreenTest {
 protected:
  // Signs in with "stream-derm" open and the organisation known, as the home screen has it.
  void signInWithOrganisation(StateWaiter& waiter) {
    signInAndOpen(waiter, "stream-derm");
    ASSERT_FALSE(HasFatalFailure());
    core::fetchCustomer(*container_, facade_->effectPorts());
    ASSERT_TRUE(waiter.waitFor([](const App::State& s) { return s.customer.value() != nullptr; }));
  }
  std::size_t shownRows() const { return centre_->tableView()->numberOfRows(0); }
  // Whether the list holds `count` rows with no page on its way, laid out as a display pass would.
  bool settledWithRows(std::size_t count) const {
    centre_->tableView()->layoutIfNeeded();
    return shownRows() == count && !centre_->loader().pageLoading();
  }
  // The notification queries the service took, in order.
  std::vector<std::string> notificationQueries() const {
    std::vector<std::string> queries;
    for (const auto& request : service_->received()) {
      if (request.path == "/api/sdk/v2/patients/101/in_app_notifications") {
        queries.push_back(request.query);
      }
    }
    return queries;
  }
  std::shared_ptr<InAppNotificationsTableViewCell> row(std::size_t index) const {
    return std::dynamic_pointer_cast<InAppNotificationsTableViewCell>(
        centre_->cellForRowAt(*centre_->tableView(), {0, index}));
  }

  // The details of the analytics events the service took, in order.
  std::vector<std::string> analyticsDetails() const {
    std::vector<std::string> details;
    for (const auto& request : service_->received()) {
      if (request.method != "POST" || request.path != "/api/sdk/v2/analytics") continue;
      const auto body = boost::json::parse(request.bodyText());
      details.emplace_back(body.at("metadata").at("detail").as_string());
    }
    return details;
  }

  // Events stay here: a report still on its way when the runtime stops would outlive the test.
  const std::shared_ptr<goal_testing::RecordingCare> care_ =
      std::make_shared<goal_testing::RecordingCare>();
  std::shared_ptr<InAppNotificationsViewController> centre_;
  std::shared_ptr<ui::ViewController> home_;
};

// Seven notifications, two to a page, in a table two and a half rows tall: the first page fits,
// so its last row asks for the second at once; scrolling to the end brings the rest.
TEST_F(NotificationCentreIntegrationTest, TheListPagesToItsEndAndANavigateButtonOpensItsStream) {
  StateWaiter waiter(store());
  signInWithOrganisation(waiter);
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] {
    home_ = std::make_shared<ui::ViewController>();
    window_ = ui::test_support::makeKeyWindow(home_);
    centre_ = InAppNotificationsViewController::make(101, care_);
    home_->present(ui::NavigationController::make(centre_), false);
    centre_->tableView()->setFrame({0, 0, 358, 2.5 * InAppNotificationsViewController::kRowHeight});
  });
  ASSERT_TRUE(eventually([this] { return settledWithRows(4); }));
  for (const std::size_t rows : {6U, 7U}) {
    onMain([this] { ui::test_support::scroll(*centre_->tableView(), {0, shownRows() - 1}); });
    ASSERT_TRUE(eventually([this, rows] { return settledWithRows(rows); })) << rows;
  }
  onMain([this] { ui::test_support::scroll(*centre_->tableView(), {0, 0}); });
  EXPECT_EQ(notificationQueries(), (std::vector<std::string>{"", "page=2", "page=3", "page=4"}));
  onMain([this] {
    EXPECT_EQ(centre_->nextPageNumber(), std::nullopt);
    const auto first = row(0);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->actionButtons().size(), 2U);
    EXPECT_EQ(first->messageLabel()->text(), "Your care team has news for you");
    EXPECT_EQ(first->sentAtLabel()->text(), "3/8/2026");
    EXPECT_TRUE(ui::test_support::tap(*first->actionButtons()[0]));
  });
  ASSERT_TRUE(waiter.waitFor(
      [](const App::State& s) { return goal_testing::openWithEvents(s, "stream-primary"); }));
  EXPECT_TRUE(eventually([this] { return home_->presentedViewController() == nullptr; }));
  onMain([this] {
    EXPECT_EQ(care_->buttons, (std::vector<std::string>{"start_chat", "close"}));
    centre_.reset();
    home_.reset();
  });
}

TEST_F(NotificationCentreIntegrationTest, TheBellOpensTheCentreOfThePatientShown) {
  StateWaiter waiter(store());
  signInWithOrganisation(waiter);
  ASSERT_FALSE(HasFatalFailure());
  std::shared_ptr<shell::UserHeaderViewController> header;
  onMain([this, &header] {
    header = shell::UserHeaderViewController::make();
    window_ = ui::test_support::makeKeyWindow(header);
  });
  ASSERT_TRUE(eventually([&header] { return header->currentPatientId() == 101; }));
  onMain([&header] { header->inAppNotificationBadgeButtonTapped(); });
  ASSERT_TRUE(eventually([this, &header] {
    const auto wrapper =
        std::dynamic_pointer_cast<ui::NavigationController>(header->presentedViewController());
    centre_ = wrapper ? std::dynamic_pointer_cast<InAppNotificationsViewController>(
                            wrapper->topViewController())
                      : nullptr;
    return centre_ && shownRows() == 2;
  }));
  // Each event goes out as a request of its own, so two in flight may reach the service in
  // either order: the centre closes only once the bell's opening has arrived.
  EXPECT_TRUE(eventually([this] { return analyticsDetails().size() == 1; }));
  EXPECT_EQ(analyticsDetails(), (std::vector<std::string>{"open:0"}));
  onMain([this, &header] {
    EXPECT_EQ(centre_->patientId(), 101);
    header->dismiss(false);
  });
  // The centre's closing reaches the service too before the runtime stops.
  EXPECT_TRUE(eventually([this] { return analyticsDetails().size() == 2; }));
  EXPECT_EQ(analyticsDetails(), (std::vector<std::string>{"open:0", "close:0"}));
  onMain([this, &header] {
    centre_.reset();
    header.reset();
  });
}

}  // namespace notification_centre_integration_test
}  // namespace halvoran::records
