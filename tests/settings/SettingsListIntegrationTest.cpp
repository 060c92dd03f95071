// The settings list opened from the host's root screen, through the library's own store, effects
// and transport against the local service.
#include <gtest/gtest.h>
#include <halvoran/HalvoranConfig.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/effects/ProfileEffects.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/SettingsTableViewController.h"
#include "shell/root/SessionViewController.h"
#include "support/Layers.h"
#include "support/core/SilentHostDelegate.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::settings {
namespace settings_list_integration_test {

using Host = test_support::SilentHostDelegate;

class SettingsListIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<SettingsTableViewController> screen_;
};

TEST_F(SettingsListIntegrationTest, ListsThePatientsRowsAndSignsOutTellingTheHostOnce) {
  start({});
  ASSERT_FALSE(HasFatalFailure());
  signIn();
  ASSERT_FALSE(HasFatalFailure());
  facade_->setDelegate(host_);
  auto config = std::make_shared<HalvoranConfig>(*store().state()->config.value());
  config->setEnableUserLogOut(true);
  store().dispatch(App::Action::configUpdated(config));
  core::fetchCustomer(*container_, facade_->effectPorts());
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
    return s.customer.value() != nullptr && s.config.value()->enableUserLogOut();
  }));
  onMain([this] {
    navigation_ = ui::NavigationController::make(facade_->viewController());
    window_ = ui::test_support::makeKeyWindow(navigation_);
    const auto root =
        std::dynamic_pointer_cast<shell::SessionViewController>(facade_->viewController());
    ASSERT_TRUE(root);
    root->presentSettings();
  });
  ASSERT_TRUE(eventually([this] {
    screen_ =
        std::dynamic_pointer_cast<SettingsTableViewController>(navigation_->topViewController());
    if (!screen_ || screen_->itemMatrix().size() < 2) return false;
    const auto& rows = screen_->itemMatrix()[0];
    return std::any_of(rows.begin(), rows.end(),
                       [](const auto& row) { return row.name == "Permissions"; });
  }));
  onMain([this] {
    ASSERT_EQ(screen_->itemMatrix()[1].size(), 1U);
    EXPECT_EQ(screen_->itemMatrix()[1][0].name, "Sign Out");
    screen_->didSelect({1, 0});
  });
  ASSERT_TRUE(eventually([] { return ui::test_support::presentedAlert() != nullptr; }));
  onMain([] { EXPECT_TRUE(ui::test_support::tapAlertAction("YES")); });
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return !s.currentUser.value(); }));
  ASSERT_TRUE(eventually([this] { return host_->loggedOut == 1; }));
  EXPECT_EQ(host_->loggedOut, 1);
}

}  // namespace settings_list_integration_test
}  // namespace halvoran::settings
