/*
 * Tests the delete-account screen as the fixture pushes it onto a navigation stack, with the real
 * main store behind it. setLegalText dispatches an updateCustomer action that carries the legal
 * text, then pumps the run loop so the store has the customer before open() pushes the screen. The
 * tests check what the screen shows with and without a customer, that Cancel goes back to the home
 * screen, and that the back button holds a store subscription only while the screen is on top.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/di/DI.h"
#include "core/state/MainStore.h"
#include "core/state/app/AppAction.h"
#include "model/Customer.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/PushedScreenFixture.h"
#include "settings/support/DeleteMyAccountViewController.h"
#include "support/Layers.h"
#include "support/core/EffectContainer.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::settings {
namespace delete_my_account_test {

namespace driver = ui::test_support;

// The screen pushed onto a navigation stack in a key window, with the real main store.
class DeleteMyAccountTest : public pushed_screen_fixture::PushedScreenTest {
 protected:
  // Builds a new customer whose only set field is the legal text. The pump lets the dispatched
  // update reach the store's observers before the test goes on.
  void setLegalText(std::string text) {
    auto customer = std::make_shared<model::Customer>();
    customer->deleteAccountLegalText = std::move(text);
    store_->dispatch(core::App::Action::updateCustomer(customer));
    driver::pump();
  }
  std::shared_ptr<DeleteMyAccountViewController> open() {
    return PushedScreenTest::open<DeleteMyAccountViewController>();
  }
};

// This test never calls setLegalText, so it sets no customer in the store. The back arrow is still
// shown, but the scroll view and delete button have no superview and the title is unset.
TEST_F(DeleteMyAccountTest, WithoutACustomerTheScreenIsBlankApartFromTheBackArrow) {
  const auto screen = open();
  ASSERT_TRUE(screen->backButton());
  EXPECT_EQ(screen->scrollView()->superview(), nullptr);
  EXPECT_EQ(screen->deleteButton()->superview(), nullptr);
  EXPECT_FALSE(screen->navigationItem()->title());
}

TEST_F(DeleteMyAccountTest, TheQuestionTheLegalTextAndTheButtonsStandInAColumn) {
  // The empty-string case compares the body through value_or, so an unset label text and an empty
  // one both match.
  for (const std::string legal : {"Deleting removes your records.", ""}) {
    SCOPED_TRACE(legal);
    setLegalText(legal);
    const auto screen = open();
    EXPECT_EQ(screen->navigationItem()->title(), "Delete");
    const auto& arranged = screen->stackView()->arrangedSubviews();
    ASSERT_EQ(arranged.size(), 3U);
    EXPECT_EQ(screen->headerLabal()->text(), "Are you sure you want to delete your account?");
    EXPECT_EQ(screen->bodyLabel()->text().value_or(""), legal);
    EXPECT_EQ(arranged[2], screen->buttonStackView());
    EXPECT_EQ(screen->deleteButton()->title(), "DELETE");
    EXPECT_EQ(screen->cancelButton()->title(), "CANCEL");
    EXPECT_EQ(screen->cancelButton()->config(), uikit::FancyButton::Config::outline);
    // Pops the screen without animation and pumps, so the next iteration opens a new screen on the
    // same stack.
    navigation_->popViewController(false);
    driver::pump();
  }
}

TEST_F(DeleteMyAccountTest, CancelGoesBack) {
  setLegalText("Text");
  const auto screen = open();
  screen->cancelButton()->sendActions(ui::touchUpInside);
  driver::pump();
  EXPECT_EQ(navigation_->topViewController(), home_);
  EXPECT_FALSE(screen->deleteButton()->loading());
}

// The count goes from one cancellable after opening, to none once another controller covers the
// screen, to one again after the pop. So the subscription is dropped when the screen is hidden and
// made again when it is shown.
TEST_F(DeleteMyAccountTest, TheBackArrowObservesTheStoreOnlyWhileShown) {
  setLegalText("Text");
  const auto screen = open();
  EXPECT_EQ(screen->backButton()->cancellables().size(), 1U);
  navigation_->pushViewController(std::make_shared<ui::ViewController>(), false);
  driver::pump();
  EXPECT_TRUE(screen->backButton()->cancellables().empty());
  navigation_->popViewController(false);
  driver::pump();
  EXPECT_EQ(screen->backButton()->cancellables().size(), 1U);
}

}  // namespace delete_my_account_test
}  // namespace halvoran::settings
