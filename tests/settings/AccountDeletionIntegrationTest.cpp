// Deleting the account from its screen, through the library's own store, effects and transport
// against the local service.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/effects/ProfileEffects.h"
#include "core/state/app/AppState.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/support/DeleteMyAccountViewController.h"
#include "support/Layers.h"
#include "support/core/SilentHostDelegate.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace account_deletion_integration_test {

using Host = test_support::SilentHostDelegate;

// The signed-in patient with the organisation's record, the host's root screen in a navigation
// controller in a key window, and the deletion screen pushed on it.
class AccountDeletionIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  void openTheScreen(testing_service::LocalService::Options options) {
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    facade_->setDelegate(host_);
    core::fetchCustomer(*container_, facade_->effectPorts());
    ASSERT_TRUE(
        waiter().waitFor([](const App::State& s) { return s.customer.value() != nullptr; }));
    onMain([this] {
      navigation_ = ui::NavigationController::make(facade_->viewController());
      window_ = ui::test_support::makeKeyWindow(navigation_);
      screen_ = DeleteMyAccountViewController::make();
      navigation_->pushViewController(screen_, false);
    });
  }

  std::size_t profileDeletions() const {
    std::size_t count = 0;
    for (const auto& request : service_->received()) {
      count += request.method == "DELETE" && request.path == "/api/sdk/v2/profile";
    }
    return count;
  }

  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<DeleteMyAccountViewController> screen_;
};

TEST_F(AccountDeletionIntegrationTest, DeleteSignsOutOnceTellsTheHostAndReturnsToTheRoot) {
  openTheScreen({});
  ASSERT_FALSE(HasFatalFailure());
  // CANCEL goes back and deletes nothing; the screen is opened again.
  onMain([this] {
    ASSERT_TRUE(ui::test_support::tap(*screen_->cancelButton()));
    EXPECT_EQ(navigation_->viewControllers().size(), 1U);
    navigation_->pushViewController(screen_, false);
  });
  // A second tap before the answer (the loading button takes no touches; its action is sent
  // straight) sends nothing more.
  onMain([this] {
    ASSERT_TRUE(ui::test_support::tap(*screen_->deleteButton()));
    EXPECT_TRUE(screen_->deleteButton()->loading());
    screen_->deleteButton()->sendActions(ui::touchUpInside);
  });
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return !s.currentUser.value(); }));
  ASSERT_TRUE(eventually([this] { return navigation_->viewControllers().size() == 1U; }));
  EXPECT_EQ(host_->loggedOut, 1);
  EXPECT_EQ(profileDeletions(), 1U);
  EXPECT_FALSE(store().state()->error.has_value());
}

TEST_F(AccountDeletionIntegrationTest, AFailureKeepsThePatientSignedInAndDeleteWorksAgain) {
  openTheScreen({{{"DELETE", "profile"}}, std::nullopt});
  ASSERT_FALSE(HasFatalFailure());
  for (std::size_t attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    onMain([this] { ASSERT_TRUE(ui::test_support::tap(*screen_->deleteButton())); });
    // The button loads until the answer came.
    ASSERT_TRUE(eventually([this] { return !screen_->deleteButton()->loading(); }));
    EXPECT_EQ(profileDeletions(), attempt);
    // The failure reaches the store on its own turn, which may follow the button's.
    EXPECT_TRUE(eventually([this] { return store().state()->error.has_value(); }));
    onMain([this] {
      EXPECT_EQ(navigation_->topViewController(), screen_);
      EXPECT_EQ(navigation_->viewControllers().size(), 2U);
    });
    EXPECT_TRUE(store().state()->currentUser.value());
    EXPECT_EQ(host_->loggedOut, 0);
  }
}

}  // namespace account_deletion_integration_test
}  // namespace halvoran::settings
