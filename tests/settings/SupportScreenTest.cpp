/*
 * Tests drive the support screen through the real main store. Each customer update is dispatched
 * and pumped, then the sections the controller derives are compared with the expected header and
 * row texts, and the table view is checked to agree. Other tests check that rows can never be
 * selected, that the back button holds one store subscription only while the screen is on top of
 * the stack, and that popping the screen frees it. Assertions must follow a pump, because the
 * dispatched update reaches the screen only then.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/PushedScreenFixture.h"
#include "settings/support/SupportViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {
namespace support_screen_test {

namespace driver = ui::test_support;
using Section = SupportViewController::Section;

// The screen pushed onto a navigation stack in a key window, with the real main store.
class SupportScreenTest : public pushed_screen_fixture::PushedScreenTest {
 protected:
  // A present customer is copied into a new shared object, and an absent one is sent as nullptr,
  // which clears the store's customer for the "no customer" case.
  void setCustomer(const std::optional<model::Customer>& customer) {
    store_->dispatch(core::App::Action::updateCustomer(
        customer ? std::make_shared<model::Customer>(*customer) : nullptr));
    // Lets the store's change reach the open screen before the caller reads its sections.
    driver::pump();
  }
  std::shared_ptr<SupportViewController> open() {
    return PushedScreenTest::open<SupportViewController>();
  }
};

// Sets only the four support fields; a nullopt leaves a field absent, which the cases keep apart
// from an empty string.
model::Customer customerWith(std::optional<std::string> email, std::optional<std::string> footer,
                             std::optional<std::string> hotline,
                             std::optional<std::string> header) {
  model::Customer customer;
  customer.supportEmail = std::move(email);
  customer.supportFooter = std::move(footer);
  customer.patientConcernHotline = std::move(hotline);
  customer.patientConcernHotlineHeader = std::move(header);
  return customer;
}

TEST_F(SupportScreenTest, SectionsFollowTheCustomersTexts) {
  struct Case {
    const char* name;
    std::optional<model::Customer> customer;
    std::vector<Section> expected;
  };
  const std::string tech = "Need Technical Support?";
  const std::vector<Case> cases{
      {"no customer", std::nullopt, {}},
      {"e-mail with footer",
       customerWith("a@b.org", "Write to us at", std::nullopt, std::nullopt),
       {{tech, {{"Write to us at a@b.org."}}}}},
      {"e-mail without footer",
       customerWith("a@b.org", std::nullopt, std::nullopt, std::nullopt),
       {{tech, {{"Contact Support at a@b.org."}}}}},
      {"empty e-mail", customerWith("", "Footer", std::nullopt, std::nullopt), {}},
      {"hotline with header",
       customerWith(std::nullopt, std::nullopt, "Call 555-0100", "Concerns?"),
       {{"Concerns?", {{"Call 555-0100"}}}}},
      {"hotline without header",
       customerWith("a@b.org", std::nullopt, "Call 555-0100", std::nullopt),
       {{tech, {{"Contact Support at a@b.org."}}},
        {"Report a Medical Care Concern?", {{"Call 555-0100"}}}}},
      {"empty hotline", customerWith(std::nullopt, std::nullopt, "", "Concerns?"), {}},
  };
  // One screen is opened once and the cases run in turn against it, so each case also proves the
  // sections are rebuilt from whatever the previous case left.
  const auto screen = open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setCustomer(c.customer);
    EXPECT_EQ(screen->sections(), c.expected);
    // ASSERT rather than EXPECT, so the row loop below never asks for a section the table lacks.
    ASSERT_EQ(screen->tableView()->numberOfSections(), c.expected.size());
    for (std::size_t s = 0; s < c.expected.size(); ++s) {
      // Every section holds exactly one row, whatever its text.
      EXPECT_EQ(screen->numberOfRowsInSection(*screen->tableView(), s), 1U);
    }
  }
}

TEST_F(SupportScreenTest, RowsCannotBeSelected) {
  // The customer is set before opening, so the screen is built with one section and row {0, 0}
  // exists.
  setCustomer(customerWith("a@b.org", std::nullopt, std::nullopt, std::nullopt));
  const auto screen = open();
  // Selection is refused at three levels: the table flag, highlighting and the will-select hook.
  EXPECT_FALSE(screen->tableView()->allowsSelection());
  EXPECT_FALSE(screen->shouldHighlightRowAt(*screen->tableView(), {0, 0}));
  EXPECT_FALSE(screen->willSelectRowAt(*screen->tableView(), {0, 0}));
}

// Covering the screen drops its one subscription and uncovering it restores one. The exact count
// shows that showing the screen again does not stack subscriptions.
TEST_F(SupportScreenTest, TheBackArrowObservesTheStoreOnlyWhileShown) {
  const auto screen = open();
  ASSERT_TRUE(screen->backButton());
  EXPECT_EQ(screen->backButton()->cancellables().size(), 1U);
  // Pushed without animation and then pumped, so the appearance callbacks have run before the
  // count is read.
  navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
  driver::pump();
  EXPECT_TRUE(screen->backButton()->cancellables().empty());
  navigation_->popViewController(false);
  driver::pump();
  EXPECT_EQ(screen->backButton()->cancellables().size(), 1U);
}

// The only strong reference in the test lives inside the block. Once the screen is popped and the
// block ends, an expired weak pointer shows that nothing else, such as the navigation stack, the
// store subscription or the back button, still owns it.
TEST_F(SupportScreenTest, TheScreenIsReleasedWhenPopped) {
  std::weak_ptr<SupportViewController> weak;
  {
    const auto screen = open();
    weak = screen;
    navigation_->popViewController(false);
    driver::pump();
  }
  EXPECT_TRUE(weak.expired());
}

}  // namespace support_screen_test
using namespace support_screen_test;
}  // namespace halvoran::settings
