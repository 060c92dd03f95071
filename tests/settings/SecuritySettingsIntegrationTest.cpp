// The security settings screen through the library's own store, effects, transport and form
// engine against the local service, which keeps a changed address and a verified phone number.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/page/FormPageBuilder.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "model/Patient.h"
#include "model/helpers/StringHelpers.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/rows/FormInputCells.h"
#include "settings/security/SecuritySettingsVC.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TableDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/buttons/FancyButton.h"

namespace halvoran::settings {
namespace security_settings_integration_test {

namespace drive = ui::test_support;
using Answers = std::vector<std::pair<std::string, std::string>>;

// What the local service takes as the patient's password and the code it "sent".
constexpr const char* kPassword = "Current-pass-1";
// The code the local service accepts at the verification step; it comes back in the
// check_verification_code body.
constexpr const char* kCode = "246810";
// Row indices follow the order in which open() builds rows_.
constexpr std::size_t kEmailRow = 0;
constexpr std::size_t kPasswordRow = 1;
constexpr std::size_t kPhoneRow = 2;

class SecuritySettingsIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // A fatal failure inside a helper only ends that helper, so each step is checked with
  // HasFatalFailure before going on.
  void open() {
    start();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    // The rows, screen and window are made on the main thread, as every UI touch in these tests
    // is.
    onMain([this] {
      rows_ = {FormFieldInput::make("email", "Email", false, FieldType::email("")),
               FormFieldInput::make("password", "Password", false, FieldType::password("*")),
               FormFieldInput::make("mfa_phone_number", "MFA", false, FieldType::mfaPhone(""))};
      screen_ = SecuritySettingsVC::make(rows_);
      window_ = drive::makeKeyWindow(ui::NavigationController::make(screen_));
    });
  }
  void TearDown() override {
    if (library_) {
      // Rows and screen are released on the main thread before the base teardown runs, and only
      // when library_ is set.
      onMain([this] {
        rows_.clear();
        screen_.reset();
      });
    }
    LiveScreenTest::TearDown();
  }
  // The form on top of the presented form sheet.
  std::shared_ptr<forms::SettingsAMFormScreen> form() const {
    // Follows the screen's navigation controller to the controller it presents, then to that
    // controller's top. It returns null when any step is missing or of another type.
    const auto navigation = screen_->navigationController();
    const auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(
        navigation ? navigation->presentedViewController() : nullptr);
    return std::dynamic_pointer_cast<forms::SettingsAMFormScreen>(sheet ? sheet->topViewController()
                                                                        : nullptr);
  }
  bool formOpened(std::size_t row) {
    onMain([&] { EXPECT_TRUE(drive::tapRow(*screen_->tableView(), {0, row})); });
    // Waits until a form is on top and its view has loaded, not just until it has been presented.
    return eventually([this] { return form() && form()->isViewLoaded(); });
  }
  // Types the answers into the form on top and taps its first button; false when it is off.
  bool submit(const Answers& answers) {
    bool tapped = false;
    onMain([&] {
      const auto top = form();
      // Answers go in as typed input, in the given order, before the tap.
      for (const auto& [name, text] : answers) top->textInputChanged(name, text);
      tapped = drive::tap(*top->page().screenButtons().at(0));
    });
    return tapped;
  }
  bool closed() {
    return eventually([this] { return !form(); });
  }
  // The value the row shows.
  bool shows(std::size_t row, const std::string& value) {
    return eventually([&] {
      // Each poll gives the table a 2000-point-tall frame so all rows are laid out and cellForRow
      // can return them.
      screen_->tableView()->setFrame({{0, 0}, {390, 2000}});
      screen_->tableView()->layoutIfNeeded();
      const auto cell =
          std::dynamic_pointer_cast<AMFormInputCell>(screen_->tableView()->cellForRow({0, row}));
      const auto content = cell ? cell->contentConfiguration() : std::nullopt;
      // A missing cell or configuration counts as not yet shown, so the poll keeps waiting.
      return content && content->secondaryText.value_or("") == value;
    });
  }
  // The bodies the service received on that path.
  std::vector<std::string> bodies(const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& request : service_->received()) {
      // Paths are matched with the "/api/sdk/v2/" prefix added.
      if (request.path == "/api/sdk/v2/" + path) found.push_back(request.bodyText());
    }
    return found;
  }

  std::vector<FormFieldInputPtr> rows_;
  std::shared_ptr<SecuritySettingsVC> screen_;
};

TEST_F(SecuritySettingsIntegrationTest, ANewAddressIsSentClosesTheFormAndShowsInItsRow) {
  open();
  ASSERT_TRUE(formOpened(kEmailRow));
  ASSERT_TRUE(submit({{"current_password", kPassword},
                      {"email", "ada.new@clinic.test"},
                      {"confirmThisEmail", "ada.new@clinic.test"}}));
  ASSERT_TRUE(closed());
  // Only the password and the new address are sent; the confirmation field is not.
  EXPECT_EQ(bodies("security/email"),
            std::vector<std::string>{
                R"({"current_password":"Current-pass-1","email":"ada.new@clinic.test"})"});
  EXPECT_TRUE(shows(kEmailRow, "ada.new@clinic.test"));
}

TEST_F(SecuritySettingsIntegrationTest, AShortOrDifferingNewPasswordIsRefusedBeforeAnyRequest) {
  open();
  ASSERT_TRUE(formOpened(kPasswordRow));
  // One answer is too short and the other has a differing confirmation. Each must leave the button
  // off so that no tap happens.
  const std::vector<Answers> refused{
      {{"current_password", kPassword},
       {"password", "Short-1"},
       {"password_confirmation", "Short-1"}},
      {{"current_password", kPassword},
       {"password", "Longer-pass-2"},
       {"password_confirmation", "Longer-pass-3"}},
  };
  for (const auto& answers : refused) {
    EXPECT_FALSE(submit(answers)) << answers[1].second;
  }
  // The form is still presented after both refusals.
  onMain([this] { EXPECT_TRUE(form()); });
  EXPECT_TRUE(bodies("security/password").empty());
}

TEST_F(SecuritySettingsIntegrationTest, APhoneNumberIsVerifiedAndShowsInItsRow) {
  open();
  ASSERT_TRUE(formOpened(kPhoneRow));
  // The first step sends the password and phone. The form then shows a body that masks every digit
  // except the last four.
  ASSERT_TRUE(submit({{"current_password", kPassword}, {"phone", "(555) 123-4567"}}));
  ASSERT_TRUE(eventually([this] {
    const auto top = form();
    return top && top->formScreen()->body == "To SMS +X (XXX) XXX-4567";
  }));
  // The second step sends only the code, on the same form.
  ASSERT_TRUE(submit({{"code", kCode}}));
  ASSERT_TRUE(closed());
  // The body carries the number in +1 form, the sms channel and the token from the first step.
  EXPECT_EQ(bodies("mfa/check_verification_code"),
            std::vector<std::string>{R"({"code":"246810","mfa_channel":"sms",)"
                                     R"("phone":"+15551234567","mfa_token":"mfa-token-1"})"});
  // The row shows the verified number formatted the same way the list formats it.
  EXPECT_TRUE(shows(kPhoneRow, model::formatAsFullPhoneNumber("+15551234567").value_or("?")));
}

}  // namespace security_settings_integration_test
}  // namespace halvoran::settings
