// The settings list opened from the host's root screen, through the library's own store, effects
// and transport against the local service.
#include <gtest/gtest.h>
#include <halvoran/HalvoranConfig.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/effects/ProfileEffects.h"
#include "core/state/app/AppAction.h"
#include "core/state/app/AppState.h"
#include "model/Customer.h"
#include "model/Patient.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/SettingsTableViewController.h"
#include "settings/profile/ProfileViewController.h"
#include "settings/rows/FormFieldInput.h"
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
  // Signs in with the organisation known and sign-out enabled, then opens the settings list from
  // the root screen and waits for its rows.
  void openSettings(testing_service::LocalService::Options options = {}) {
    // Stop at once if start or signIn failed: an ASSERT inside a helper only returns from that
    // helper, so the fatal-failure flag has to be checked here after each call.
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // The host delegate is attached before anything can sign out, so the later logged-out callback
    // is counted on host_.
    facade_->setDelegate(host_);
    // Copies the config held in the state instead of changing it in place, then dispatches the
    // copy as a new config so the store publishes a change with sign-out enabled.
    auto config = std::make_shared<HalvoranConfig>(*store().state()->config.value());
    config->setEnableUserLogOut(true);
    store().dispatch(App::Action::configUpdated(config));
    // The fetch runs asynchronously. The wait below returns only when the organisation record has
    // arrived and the enabled flag is in the state, so the list is built with both.
    core::fetchCustomer(*container_, facade_->effectPorts());
    ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
      return s.customer.value() != nullptr && s.config.value()->enableUserLogOut();
    }));
    // The navigation controller wraps the facade's root controller and becomes the key window's
    // root, so the screen that presentSettings opens is reachable through navigation_.
    onMain([this] {
      navigation_ = ui::NavigationController::make(facade_->viewController());
      window_ = ui::test_support::makeKeyWindow(navigation_);
      const auto root =
          std::dynamic_pointer_cast<shell::SessionViewController>(facade_->viewController());
      ASSERT_TRUE(root);
      root->presentSettings();
    });
    // Polled until the settings list is on top with at least two sections and a "Permissions" row
    // in the first. screen_ is reassigned on each poll, so it ends up holding the screen that
    // passed.
    ASSERT_TRUE(eventually([this] {
      screen_ =
          std::dynamic_pointer_cast<SettingsTableViewController>(navigation_->topViewController());
      // Requiring two sections keeps itemMatrix()[0] here, and [1] in the sign-out test, in range.
      if (!screen_ || screen_->itemMatrix().size() < 2) return false;
      const auto& rows = screen_->itemMatrix()[0];
      return std::any_of(rows.begin(), rows.end(),
                         [](const auto& row) { return row.name == "Permissions"; });
    }));
  }

  std::shared_ptr<Host> host_ = std::make_shared<Host>();
  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<SettingsTableViewController> screen_;
};

// Chooses the single row of section 1, confirms the alert with "YES", and then requires both an
// empty current user in the store and exactly one logout on the host.
TEST_F(SettingsListIntegrationTest, ListsThePatientsRowsAndSignsOutTellingTheHostOnce) {
  openSettings();
  ASSERT_FALSE(HasFatalFailure());
  onMain([this] {
    ASSERT_EQ(screen_->itemMatrix()[1].size(), 1U);
    EXPECT_EQ(screen_->itemMatrix()[1][0].name, "Sign Out");
    screen_->didSelect({1, 0});
  });
  ASSERT_TRUE(eventually([] { return ui::test_support::presentedAlert() != nullptr; }));
  onMain([] { EXPECT_TRUE(ui::test_support::tapAlertAction("YES")); });
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) { return !s.currentUser.value(); }));
  ASSERT_TRUE(eventually([this] { return host_->loggedOut == 1; }));
  // Checked again after the poll, which returns as soon as the count reaches 1, so a second
  // callback that arrived meanwhile is caught.
  EXPECT_EQ(host_->loggedOut, 1);
}

// The store still holds an older plan when the row is chosen: the list shows the plan the
// refresh brought, though the store takes it on its own queue while the answer goes to the main
// queue.
TEST_F(SettingsListIntegrationTest, InsuranceListsThePlanTheRefreshBrought) {
  // The payor name the local service returns, so the refresh can be told apart from the plan held
  // in the store.
  testing_service::LocalService::Options options;
  options.payor = "Live Payor";
  openSettings(std::move(options));
  ASSERT_FALSE(HasFatalFailure());
  const auto held = store().state()->currentUser.value();
  ASSERT_TRUE(held && held->payorPlans.size() == 1);
  // Copies of the patient and its plan, so the state's own objects are left untouched. Giving the
  // copy a new payor makes "Held Payor" the older plan.
  auto stale = std::make_shared<model::Patient>(*held);
  auto plan = std::make_shared<model::PayorPlan>(*held->payorPlans.front());
  auto payor = std::make_shared<model::Payor>();
  payor->name = "Held Payor";
  plan->payor = payor;
  stale->payorPlans = {plan};
  store().dispatch(App::Action::updateCurrentUser(stale));
  // The row is chosen only after the store shows the older plan, so the list can only show "Live
  // Payor" if it used the refresh's answer.
  ASSERT_TRUE(waiter().waitFor([](const App::State& s) {
    const auto& user = s.currentUser.value();
    return user && !user->payorPlans.empty() &&
           user->payorPlans.front()->payor->name == "Held Payor";
  }));
  std::optional<ui::IndexPath> insurance;
  // Finds the insurance row by its kind rather than its position in section 0. If several match,
  // the last one is used.
  ASSERT_TRUE(eventually([this, &insurance] {
    const auto& rows = screen_->itemMatrix()[0];
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row].kind == SettingsTableViewController::ItemKind::insurance) insurance = {0, row};
    }
    return insurance.has_value();
  }));
  onMain([this, &insurance] { screen_->didSelect(*insurance); });
  std::shared_ptr<ProfileViewController> list;
  ASSERT_TRUE(eventually([this, &list] {
    list = std::dynamic_pointer_cast<ProfileViewController>(navigation_->topViewController());
    return list != nullptr;
  }));
  onMain([&list] {
    ASSERT_FALSE(list->collection()->inputs.empty());
    // The first input is the provider row, a Text field. It must carry the refreshed payor, not
    // "Held Payor".
    const auto* provider =
        std::get_if<field_type::Text>(&list->collection()->inputs[0]->fieldType());
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->text, "Live Payor");
  });
}

}  // namespace settings_list_integration_test
}  // namespace halvoran::settings
