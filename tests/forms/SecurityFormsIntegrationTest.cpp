// The security forms through the library's own store, effects and REST layer against the local
// service, which refuses any body that is not exactly what it expects.
#include <gtest/gtest.h>
#include <halvoran/HalvoranLogLevel.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SecurityFormFixture.h"
#include "forms/fields/ActionMessageTextInputFieldView.h"
#include "platform/ui/controller/AlertController.h"
#include "support/core/CapturedLog.h"
#include "support/service/LiveScreenTest.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"

namespace halvoran::forms {
namespace security_forms_integration_test {

using namespace security_form_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;

// What the local service takes as the patient's password and the code it "sent".
constexpr const char* kPassword = "Current-pass-1";
// The code the local service expects when the phone number is verified.
constexpr const char* kCode = "246810";

// The service's patient signed in and a security form presented on the main thread.
class SecurityFormsIntegrationTest : public testing_service::LiveScreenTest {
 protected:
  // Each step stops the test if the previous one failed fatally. Logging is captured only after
  // sign-in, and the form is built on the main thread with `settled` false because the runtime
  // runs the presentation by itself.
  void open(Built (*form)()) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    log_.emplace(HalvoranLogLevel::verbose);
    onMain([&] { shown_.emplace(form(), owner_, false); });
  }
  void TearDown() override {
    // The form is destroyed on the main thread before the log and the service are torn down.
    onMain([this] { shown_.reset(); });
    log_.reset();
    LiveScreenTest::TearDown();
  }
  // Types the answers into the screen on top and taps its first button.
  void submit(const std::vector<std::pair<std::string, std::string>>& answers) {
    onMain([&] {
      const auto screen = shown_->top();
      PresentedForm::fill(*screen, answers);
      EXPECT_TRUE(drive::tap(*screen->page().screenButtons().at(0)));
    });
  }
  bool closed() {
    // Polls until the form's navigation controller is no longer presented.
    return eventually([this] { return !shown_->shown(); });
  }
  // The body the service received last on that path.
  std::string lastBody(const std::string& path) const {
    std::string body = "<none>";
    for (const auto& request : service_->received()) {
      if (request.path == "/api/sdk/v2/" + path) body = request.bodyText();
    }
    return body;
  }
  // No line of the run's log holds any of the texts.
  void expectLogWithout(const std::vector<std::string>& secrets) const {
    for (const auto& line : log_->messages()) {
      for (const auto& secret : secrets) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
      }
    }
  }

  std::shared_ptr<CountingDelegate> owner_ = std::make_shared<CountingDelegate>();
  std::optional<PresentedForm> shown_;
  std::optional<halvoran::test_support::CapturedLog> log_;
};

TEST_F(SecurityFormsIntegrationTest, APhoneNumberIsVerifiedWithTheCodeSentToIt) {
  open(&phoneForm);
  submit({{"current_password", kPassword}, {"phone", "(555) 123-4567"}});
  // The first submit succeeds only when a code screen is pushed above the form's first screen.
  ASSERT_TRUE(eventually([this] { return shown_->top() != shown_->screen; }));
  onMain([this] { EXPECT_EQ(shown_->top()->formScreen()->body, "To SMS +X (XXX) XXX-4567"); });
  // The formatting is stripped from the phone number, and the channel comes from the radio field's
  // "sms" prefill.
  EXPECT_EQ(lastBody("mfa/phone_number"),
            R"({"current_password":"Current-pass-1","mfa_channel":"sms","phone":"5551234567"})");
  submit({{"code", kCode}});
  ASSERT_TRUE(closed());
  EXPECT_TRUE(eventually([this] { return owner_->updates == 1; }));
  // The second request adds the "+1" prefix and a token from the first response.
  EXPECT_EQ(lastBody("mfa/check_verification_code"),
            R"({"code":"246810","mfa_channel":"sms","phone":"+15551234567",)"
            R"("mfa_token":"mfa-token-1"})");
  expectLogWithout({kPassword, kCode, "mfa-token-1", "mfa-access-1"});
}

TEST_F(SecurityFormsIntegrationTest, TheEmailAndThePasswordAreChanged) {
  open(&emailForm);
  submit({{"current_password", kPassword},
          {"email", "ada@example.com"},
          {"confirmThisEmail", "ada@example.com"}});
  ASSERT_TRUE(closed());
  EXPECT_TRUE(eventually([this] { return owner_->updates == 1; }));
  EXPECT_EQ(lastBody("security/email"),
            R"({"current_password":"Current-pass-1","email":"ada@example.com"})");

  // emplace replaces the closed email form with a fresh password form under the same owner.
  onMain([this] { shown_.emplace(passwordForm(), owner_, false); });
  submit({{"current_password", kPassword},
          {"password", "Newer-pass-2"},
          {"password_confirmation", "Newer-pass-2"}});
  ASSERT_TRUE(closed());
  // The password change leaves the refresh count at one.
  EXPECT_EQ(owner_->updates, 1);
  EXPECT_EQ(lastBody("security/password"),
            R"({"current_password":"Current-pass-1","password":"Newer-pass-2",)"
            R"("password_confirmation":"Newer-pass-2"})");
  expectLogWithout({kPassword, "Newer-pass-2"});
}

TEST_F(SecurityFormsIntegrationTest, AWrongCurrentPasswordShowsTheServicesRefusal) {
  open(&emailForm);
  submit({{"current_password", "Wrong-pass-9"},
          {"email", "ada@example.com"},
          {"confirmThisEmail", "ada@example.com"}});
  std::optional<std::string> title;
  std::optional<std::string> message;
  // The title and message are copied inside the poll, while the alert is still presented.
  ASSERT_TRUE(eventually([&] {
    const auto alert = drive::presentedAlert();
    if (alert) {
      title = alert->title();
      message = alert->message();
    }
    return alert != nullptr;
  }));
  EXPECT_EQ(title, "Oops, something went wrong");
  EXPECT_EQ(message, "Your current password is incorrect.");
  onMain([this] {
    EXPECT_TRUE(shown_->shown());
    // A refusal keeps the form open with what was typed, and Save stays enabled for another try.
    EXPECT_EQ(*shown_->model->formResults().at("current_password").text(), "Wrong-pass-9");
    EXPECT_TRUE(shown_->screen->page().screenButtons().at(0)->isEnabled());
  });
  EXPECT_EQ(owner_->updates, 0);
  expectLogWithout({"Wrong-pass-9"});
}

// Save tapped while the confirmation is still being changed: one that differs sends nothing and
// leaves Save disabled; put right, exactly the address shown reaches the service, once.
TEST_F(SecurityFormsIntegrationTest, SaveWhileTypingSendsOnlyAConfirmedAddress) {
  open(&emailForm);
  // Replaces all the text of the third field view (the confirmation) and taps Save, optionally
  // ending editing first.
  const auto confirm = [this](const std::string& typed, bool endEditing) {
    onMain([&] {
      const auto screen = shown_->top();
      const auto input = std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(
                             screen->page().fieldViews().at(2))
                             ->textField();
      ASSERT_TRUE(drive::focus(*input));
      drive::replace(*input, {0, input->text().size()}, typed);
      if (endEditing) drive::endEditing(*screen->view());
      EXPECT_TRUE(drive::tap(*screen->page().screenButtons().at(0)));
    });
  };
  onMain([this] {
    PresentedForm::fill(*shown_->top(), {{"current_password", kPassword},
                                         {"email", "ada@example.com"},
                                         {"confirmThisEmail", "ada@example.com"}});
  });
  // While editing, the confirmation differs from the address, so Save is disabled and nothing is
  // sent.
  confirm("ada@example.org", false);
  onMain([this] { EXPECT_FALSE(shown_->top()->page().screenButtons().at(0)->isEnabled()); });
  confirm("ada@example.com", true);
  ASSERT_TRUE(closed());
  std::vector<std::string> bodies;
  // Exactly one request with the confirmed address reached the email path.
  for (const auto& request : service_->received()) {
    if (request.path == "/api/sdk/v2/security/email") bodies.push_back(request.bodyText());
  }
  EXPECT_EQ(bodies, std::vector<std::string>{
                        R"({"current_password":"Current-pass-1","email":"ada@example.com"})"});
}

}  // namespace security_forms_integration_test
}  // namespace halvoran::forms
