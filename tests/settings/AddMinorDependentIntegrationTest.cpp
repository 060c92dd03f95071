// Adding a minor dependent through the library's own store, effects and REST layer against the
// local service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/state/app/AppState.h"
#include "model/Patient.h"
#include "model/helpers/DateHelper.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/controller/AlertController.h"
#include "platform/ui/controller/MailComposeViewController.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/family/AddMinorDependentViewController.h"
#include "support/Layers.h"
#include "support/model/TestDates.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/controllers/ViewControllerUtilities.h"

namespace halvoran::settings {
namespace add_minor_dependent_integration_test {

namespace drive = ui::test_support;

// Used as a store condition: it is false while nobody is signed in, and true once the current
// patient has a dependent whose first name is June.
bool holdsJune(const App::State& state) {
  const auto& patient = state.currentUser.value();
  if (!patient) return false;
  for (const auto& dependent : patient->dependents) {
    if (dependent->firstName == "June") return true;
  }
  return false;
}

// The service's patient signed in, the form pushed over the host's screen in a key window.
class AddMinorDependentIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  void open(testing_service::LocalService::Options options) {
    // ASSERT inside a helper returns only from the helper, so each test checks `HasFatalFailure`
    // again after calling `open`.
    start(std::move(options));
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    onMain([this] {
      navigation_ = ui::NavigationController::make(std::make_shared<ui::ViewController>());
      window_ = drive::makeKeyWindow(navigation_);
      screen_ = AddMinorDependentViewController::make();
      navigation_->pushViewController(screen_, false);
    });
  }
  void enter(forms::TextInputStackView& field, const std::string& text) {
    ASSERT_TRUE(drive::focus(*field.textField()));
    drive::type(*field.textField(), text);
    // Editing ends on the window before the next field takes focus.
    drive::endEditing(*window_);
  }
  // Fills the form, taps "Add" and waits for the alert; answers its title.
  std::string addJune() {
    std::string title;
    onMain([this] {
      enter(*screen_->firstNameField(), "June");
      enter(*screen_->lastNameField(), "Lovelace");
      // The birth date is chosen through the field's date picker, not typed.
      ASSERT_TRUE(drive::focus(*screen_->dateOfBirthField()->textField()));
      screen_->dateOfBirthField()->datePicker()->userPick(testing_support::localNoon(2019, 6, 1));
      drive::endEditing(*window_);
      enter(*screen_->zipcodeField(), "02139");
      screen_->userAgreementView()->checkButtonTapped();
      ASSERT_TRUE(drive::tap(*screen_->addDependentButton()));
    });
    // Polls until an alert is the topmost presented controller and records its title, or "" when
    // it has none. If no alert comes in time the expectation fails and "" is returned.
    EXPECT_TRUE(eventually([&] {
      const auto alert =
          std::dynamic_pointer_cast<ui::AlertController>(uikit::topMostPresented(navigation_));
      if (alert) title = alert->title().value_or("");
      return alert != nullptr;
    }));
    return title;
  }
  std::optional<std::string> alertMessage() {
    std::optional<std::string> message;
    onMain([&] {
      const auto alert =
          std::dynamic_pointer_cast<ui::AlertController>(uikit::topMostPresented(navigation_));
      // Stays empty when no alert is showing or the alert has no message.
      if (alert) message = alert->message();
    });
    return message;
  }
  // Taps the alert's action of that title and waits for the alert to go.
  void answer(const std::string& action) {
    onMain([&] { EXPECT_TRUE(drive::tapAlertAction(action)); });
    EXPECT_TRUE(eventually([this] {
      return !std::dynamic_pointer_cast<ui::AlertController>(uikit::topMostPresented(navigation_));
    }));
  }

  std::shared_ptr<ui::NavigationController> navigation_;
  std::shared_ptr<AddMinorDependentViewController> screen_;
};

TEST_F(AddMinorDependentIntegrationTest, ASuccessAddsTheDependentAndAddMoreEmptiesTheForm) {
  open({});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(addJune(), "Success!");
  // The store takes in the new dependent on its own turn, so the test waits instead of checking at
  // once.
  EXPECT_TRUE(waiter().waitFor(holdsJune)) << "the store's patient holds the new dependent";
  answer("Add more");
  onMain([this] {
    for (const auto& field : screen_->textFields()) {
      // The date of birth field is left out of the empty-text check.
      if (field != screen_->dateOfBirthField()->textField()) {
        EXPECT_EQ(field->text(), "");
      }
    }
    EXPECT_FALSE(screen_->addDependentButton()->isEnabled());
    EXPECT_FALSE(screen_->userAgreementView()->isSelected());
    // After "Add more" the form holds no values to send, its Add button is disabled and the
    // agreement is unchecked.
    EXPECT_TRUE(screen_->apiParameters().empty());
  });
  // "Done" after the next success goes back.
  EXPECT_EQ(addJune(), "Success!");
  answer("Done");
  // "Done" pops the form, leaving only the root controller.
  ASSERT_TRUE(eventually([this] { return navigation_->viewControllers().size() == 1U; }));
}

TEST_F(AddMinorDependentIntegrationTest,
       AFailureNamesTheSupportAddressKeepsTheValuesAndOffersMail) {
  // With POST to dependents named in the options, the add fails and the failure alert appears.
  open({{{"POST", "dependents"}}, std::nullopt});
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(addJune(), "Unable to add your minor dependent");
  EXPECT_EQ(alertMessage(),
            "We encountered an error. Please check the information you entered or contact "
            "support at support@halvoran.com");
  onMain([this] {
    // After the failure the button stays enabled and the entered values stay, so the same data can
    // be sent again.
    EXPECT_TRUE(screen_->addDependentButton()->isEnabled());
    EXPECT_EQ(screen_->firstNameField()->textField()->text(), "June");
  });
  // "Support" with mail: a composer to the one address, presented by the form.
  onMain([] { ui::MailComposeViewController::setCanSendMail(true); });
  answer("Support");
  onMain([this] {
    const auto composer = std::dynamic_pointer_cast<ui::MailComposeViewController>(
        screen_->presentedViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->toRecipients(), std::vector<std::string>{"support@halvoran.com"});
    // Cancelling the composer dismisses it, which the wait below confirms.
    composer->finish(ui::MailComposeResult::cancelled, std::nullopt);
    ui::MailComposeViewController::setCanSendMail(false);
  });
  ASSERT_TRUE(eventually([this] { return !screen_->presentedViewController(); }));
}

}  // namespace add_minor_dependent_integration_test
}  // namespace halvoran::settings
