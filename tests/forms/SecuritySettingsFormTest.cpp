/*
 * Exercises the security settings forms, from validation rules through page layout, requests,
 * navigation and the handling of the kept password. The forms are password, e-mail, and phone with
 * its follow-up code screen. Each test builds a form through the fixture's helpers and drives it
 * the way a patient would, by typing and tapping. It then checks the model's answers, the screens
 * on the navigation stack, the HUD calls and any alert. Network answers come from the rig's
 * scripted session, so a test must script an answer before the tap that sends a request. sent()
 * then reads back the requests in the order they went out.
 */
#include <gtest/gtest.h>
#include <halvoran/MFAPhoneResponse.h>

#include <algorithm>
#include <boost/json.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SecurityFormFixture.h"
#include "platform/ui/controller/AlertController.h"
#include "support/net/FakeURLSession.h"
#include "support/state/StateFixtures.h"
#include "support/ui/ControllerDriver.h"
#include "support/ui/RecordingHud.h"
#include "support/ui/ScriptedScreenRig.h"
#include "support/ui/TableDriver.h"
#include "support/ui/TextDriver.h"
#include "support/ui/UiDriver.h"
#include "uikit/theme/Styles.h"

namespace halvoran::forms {
namespace security_settings_form_test {

using namespace security_form_fixture;  // NOLINT(google-build-using-namespace)
namespace drive = ui::test_support;
using testing_net::httpAnswer;

// The current password typed into every form; later tests compare kept and wiped secrets against
// it and against its length.
constexpr const char* kPassword = "Current-pass-1";
// The service's answer to an accepted phone number. Its token and number become the code screen's
// verification item, and the number's last four characters appear in that screen's body.
constexpr const char* kPhoneAnswer =
    R"({"access_token":"access-1","mfa_token":"token-1","phone_number":"+15551234567",)"
    R"("mfa_channel":"sms"})";
// The answer to a resend, differing only in its tokens, so a test can tell whether the model
// swapped in the newer one.
constexpr const char* kResendAnswer =
    R"({"access_token":"access-2","mfa_token":"token-2","phone_number":"+15551234567",)"
    R"("mfa_channel":"sms"})";

using Typed = std::vector<std::pair<std::string, std::string>>;
// PresentedForm::fill types these answers in order. The two addresses match, so the form validates
// and can be sent.
const Typed kEmailAnswers{{"current_password", kPassword},
                          {"email", "new@example.com"},
                          {"confirmThisEmail", "new@example.com"}};
// Both new passwords match and are at least eight characters, so the screen validates.
const Typed kPasswordAnswers{{"current_password", kPassword},
                             {"password", "Newer-pass-2"},
                             {"password_confirmation", "Newer-pass-2"}};

// One request as sent: method, path and the JSON body.
struct Sent {
  std::string method;
  std::string path;
  // An empty request body becomes an empty object, so bodies always compare as JSON objects.
  boost::json::object body;
};

// Security forms over the real store and effects on a scripted session, with a recording HUD.
class SecuritySettingsFormTest : public ::testing::Test {
 protected:
  // Splits each recorded line at its first two spaces into method, path and body. For example,
  // "PATCH security/email {...}" yields PATCH, security/email and the parsed object.
  std::vector<Sent> sent() const {
    std::vector<Sent> out;
    for (const auto& line : rig_.sent()) {
      const auto space = line.find(' ');
      const auto second = line.find(' ', space + 1);
      // Everything after the second space is the body, so spaces inside the JSON stay intact.
      const auto body = line.substr(second + 1);
      out.push_back({line.substr(0, space), line.substr(space + 1, second - space - 1),
                     body.empty() ? boost::json::object{} : boost::json::parse(body).as_object()});
    }
    return out;
  }
  // The phone form filled in and sent; the code screen it leads to.
  std::shared_ptr<SettingsAMFormScreen> acceptPhone(const PresentedForm& shown) {
    // The answer must be scripted before the tap that sends the request. The number is typed
    // formatted, so the phone field's digit filter is part of every accept.
    rig_.session->script(httpAnswer(200, kPhoneAnswer));
    PresentedForm::type(*shown.screen, "current_password", kPassword);
    PresentedForm::type(*shown.screen, "phone", "(555) 123-4567");
    // Button 0 is the send button; it takes the tap only once the typed password and phone make
    // the screen valid.
    EXPECT_TRUE(PresentedForm::tap(*shown.screen, 0));
    // Returns the top of the stack after the tap; callers check it differs from the phone screen
    // to know the code screen was pushed.
    return shown.top();
  }
  // Reads the presented alert's message, with distinct markers for an alert without a message and
  // for no alert at all, so a mismatch says which happened.
  static std::string alertMessage() {
    const auto alert = drive::presentedAlert();
    return alert ? alert->message().value_or("<none>") : "<no alert>";
  }

  // Members are built in declaration order: the environment first, because the rig takes its
  // runtime, then the HUD, then the rig.
  const drive::UiEnvironment env_;
  const drive::InstalledRecordingHud hud_;
  // Every test runs signed in as the same patient, over the real store and effects.
  halvoran::test_support::ScriptedScreenRig rig_{
      env_.runtime(), halvoran::test_support::signedIn(halvoran::test_support::makePatient(101))};
};

// ---- rules

TEST_F(SecuritySettingsFormTest, RulesJudgePasswordsAddressesAndConfirmations) {
  // Each case names the built form, the answers to validate against its screen, and the expected
  // outcome.
  struct Case {
    const char* name;
    Built form;
    FormModel::Answers answers;
    bool valid;
  };
  const std::string emoji = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // thumbs up, skin tone: one
  const FormModel::Answers goodPassword{{"current_password", "12345678"},
                                        {"password", "abcdefgh"},
                                        {"password_confirmation", "abcdefgh"}};
  // Copies the answers and replaces one, so each case differs from the good set by a single
  // answer.
  auto withAnswer = [](FormModel::Answers answers, const std::string& name, std::string value) {
    answers.insert_or_assign(name, std::move(value));
    return answers;
  };
  // Passwords need eight characters counted as the patient sees them, not as bytes: seven digits
  // plus the emoji with its modifier make eight. The address confirmation is compared with case.
  // An address whose last part is a single letter is refused.
  const std::vector<Case> cases{
      {"current password of 8", passwordForm(), goodPassword, true},
      {"current password of 7", passwordForm(),
       withAnswer(goodPassword, "current_password", "1234567"), false},
      {"7 and an emoji with its modifier count 8", passwordForm(),
       withAnswer(goodPassword, "current_password", "1234567" + emoji), true},
      {"6 and an emoji count 7", passwordForm(),
       withAnswer(goodPassword, "current_password", "123456" + emoji), false},
      {"new password of 7", passwordForm(),
       withAnswer(withAnswer(goodPassword, "password", "abcdefg"), "password_confirmation",
                  "abcdefg"),
       false},
      {"confirmation differs", passwordForm(),
       withAnswer(goodPassword, "password_confirmation", "abcdefgH"), false},
      {"address taken",
       emailForm(),
       {{"current_password", kPassword}, {"email", "a@b.co"}, {"confirmThisEmail", "a@b.co"}},
       true},
      {"address refused",
       emailForm(),
       {{"current_password", kPassword}, {"email", "a@b.c"}, {"confirmThisEmail", "a@b.c"}},
       false},
      {"confirmation differing in case",
       emailForm(),
       {{"current_password", kPassword}, {"email", "a@b.co"}, {"confirmThisEmail", "A@b.co"}},
       false},
      {"phone form answered",
       phoneForm(),
       {{"current_password", kPassword}, {"phone", "5551234567"}, {"mfa_channel", "sms"}},
       true},
      {"phone missing",
       phoneForm(),
       {{"current_password", kPassword}, {"mfa_channel", "sms"}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh model per case; only the form and the answers differ between cases.
    AMSecSettingsModel model(c.form.first, c.answers, 0, nullptr, std::nullopt, SecretText());
    // validate judges the given screen's fields against the answers held in the model.
    EXPECT_EQ(model.validate(*c.form.second), c.valid);
  }
}

TEST_F(SecuritySettingsFormTest, AConfirmationWithAnEmptyPartnerPassesWhileTheScreenStaysInvalid) {
  const auto form = passwordForm();
  // The model holds a confirmation but no new password. The confirmation is checked only against a
  // partner that has a value, so a screen holding just the confirmation passes, while the full
  // screen still fails.
  AMSecSettingsModel model(form.first,
                           {{"current_password", kPassword}, {"password_confirmation", "x"}}, 0,
                           nullptr, std::nullopt, SecretText());
  const auto confirmationOnly = screenOf({field(Type::password, "password_confirmation", true)});
  EXPECT_TRUE(model.validate(*confirmationOnly));
  EXPECT_FALSE(model.validate(*form.second));
}

// ---- the page

TEST_F(SecuritySettingsFormTest, ThePageCentresItsTextsAndShowsSecretFieldsAsTextInputs) {
  // Six fields of different types. The page is expected to build views for only four of them, each
  // a plain text input, including the password and security code.
  auto screen = std::make_shared<const Screen>(Screen::make(
      "Header", "Body", std::nullopt,
      {field(Type::password, "p"), field(Type::email, "e"), field(Type::securityCode, "c"),
       field(Type::pharmacySelect, "ph"), field(Type::signature, "s"), field(Type::text, "t")},
      {button("next")}));
  // The presented form supplies the navigation stack and a model; the host screen built from the
  // custom screen is pushed onto that stack.
  const PresentedForm shown(formOf("form", {}, button("next")));
  const auto host = SettingsAMFormScreen::make(screen, shown.model);
  shown.navigation->pushViewController(host, false);
  drive::settle();
  const auto& page = host->page();
  ASSERT_EQ(page.fieldViews().size(), 4U);
  for (const auto& view : page.fieldViews()) {
    EXPECT_NE(std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(view), nullptr);
  }
  const auto bodySize = page.bodyLabel()->font().pointSize();
  // The header is bold at 1.2 times the body's size, for example 20.4 points over a 17-point body.
  EXPECT_EQ(page.headerLabel()->font(), ui::Font::boldSystemFont(bodySize * 1.2));
  EXPECT_EQ(page.headerLabel()->textAlignment(), ui::TextAlignment::center);
  EXPECT_EQ(page.bodyLabel()->textAlignment(), ui::TextAlignment::center);
  // The host screen carries a Cancel button on the right of its navigation bar.
  EXPECT_EQ(host->navigationItem()->rightBarButtonItem()->title(), "Cancel");
}

TEST_F(SecuritySettingsFormTest, NextBackAndCloseMoveThroughTheForm) {
  // The first screen's buttons are next at index 0 and close at index 1; the second screen has
  // only back.
  const auto first = screenOf({field(Type::text, "a")}, {button("next"), button("close")});
  const auto second = screenOf({field(Type::text, "b")}, {button("back")});
  model::ActionMessages record;
  auto form = std::make_shared<model::ActionMessages::Form>();
  form->screens = {first, second};
  record.form = std::move(form);
  // One model is shared by both screens, so answers typed on the second land where the first can
  // see them.
  const auto model = std::make_shared<SettingsAMModel>(record, FormModel::Answers{}, 0);
  const auto owner = std::make_shared<CountingDelegate>();
  const PresentedForm shown(formOf("form", {}, button("next")));
  const auto host = SettingsAMFormScreen::make(first, model);
  host->setDelegate(owner);
  shown.navigation->pushViewController(host, false);
  drive::settle();
  // Next pushes a new screen for the following form screen.
  ASSERT_TRUE(PresentedForm::tap(*host, 0));
  const auto pushed = shown.top();
  ASSERT_NE(pushed, host);
  EXPECT_EQ(pushed->model(), model);
  // The pushed screen shares the model but gets no delegate, so only the first screen's owner is
  // told of changes.
  EXPECT_EQ(pushed->delegate(), nullptr);
  PresentedForm::type(*pushed, "b", "x");
  // The answer typed on the pushed screen is read from the shared model.
  EXPECT_EQ(*model->formResults().at("b").text(), "x");
  // Back on the second screen pops to the first; close on the first then dismisses the whole form.
  ASSERT_TRUE(PresentedForm::tap(*pushed, 0));
  EXPECT_EQ(shown.top(), host);
  ASSERT_TRUE(PresentedForm::tap(*host, 1));
  EXPECT_FALSE(shown.shown());
}

// Each return shows the method the form will send; the prefill shows only while none is held.
TEST_F(SecuritySettingsFormTest, TheRadioShowsTheHeldChoiceOnEachAppearance) {
  const PresentedForm shown(phoneForm());
  // The phone form's third field view is the method radio. Row 1 holds the call method and row 0
  // the prefilled one.
  const auto radio = std::dynamic_pointer_cast<ActionMessageRadioFieldView>(
      shown.screen->page().fieldViews().at(2));
  ASSERT_NE(radio, nullptr);
  // The toolkit solves no constraints: the table gets the frame its height asks for.
  radio->tableView()->setFrame(ui::Rect{0, 0, 320, radio->tableViewHeightConstraint()->constant()});
  radio->tableView()->layoutSubviews();
  // Choosing a row stores its value under mfa_channel at once.
  ASSERT_TRUE(drive::tapRow(*radio->tableView(), ui::IndexPath{0, 1}));
  EXPECT_EQ(radio->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  EXPECT_EQ(*shown.model->formResults().at("mfa_channel").text(), "call");
  // Pushing and popping another controller makes the form screen appear again, which reselects the
  // row from the held answer.
  shown.navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::settle();
  shown.navigation->popViewController(false);
  drive::settle();
  EXPECT_EQ(radio->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 1}));
  EXPECT_EQ(*shown.model->formResults().at("mfa_channel").text(), "call");
  // With the held answer erased, the next appearance falls back to the prefill's row.
  shown.model->formResults().erase("mfa_channel");
  shown.navigation->pushViewController(std::make_shared<ui::ViewController>(), false);
  drive::settle();
  shown.navigation->popViewController(false);
  drive::settle();
  EXPECT_EQ(radio->tableView()->indexPathForSelectedRow(), (ui::IndexPath{0, 0}));
}

// ---- the phone number's digits

TEST_F(SecuritySettingsFormTest, ThePhoneFieldKeepsOnlyDecimalDigits) {
  // Each case types into the named field and expects either the stored answer or no entry at all.
  struct Case {
    const char* name;
    std::string field;
    std::string typed;
    std::optional<std::string> stored;
  };
  // Separators are dropped. Digits of another script are kept as typed rather than converted. A
  // value with no digit removes the answer. A field not named phone stores the text unchanged.
  const std::vector<Case> cases{
      {"brackets, space and dash", "phone", "(555) 123-4567", "5551234567"},
      {"Arabic-Indic digits", "phone", "\xD9\xA5\xD9\xA5 \xD9\xA1", "\xD9\xA5\xD9\xA5\xD9\xA1"},
      {"no digit", "phone", "() -", std::nullopt},
      {"another name", "current_password", "(555", "(555"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PresentedForm shown(phoneForm());
    // Typing "1" first leaves an answer in place, so the no-digit case proves the entry is removed
    // rather than never written.
    PresentedForm::type(*shown.screen, c.field, "1");
    PresentedForm::type(*shown.screen, c.field, c.typed);
    const auto& answers = shown.model->formResults();
    const auto entry = answers.find(c.field);
    const std::optional<std::string> stored =
        entry == answers.end() ? std::nullopt : std::optional(*entry->second.text());
    EXPECT_EQ(stored, c.stored);
  }
}

// ---- the code form

TEST_F(SecuritySettingsFormTest, TheCodeFormShowsTheNumbersLastFourCharacters) {
  // Each case gives the number in the service's answer and the body the code screen should show.
  struct Case {
    std::optional<std::string> phone;
    std::string body;
  };
  // The body masks all but the number's last four characters: a shorter number such as "12" shows
  // whole, and a missing one shows 0000.
  const std::vector<Case> cases{
      {"+1 555 123 4567", "To SMS +X (XXX) XXX-4567"},
      {std::nullopt, "To SMS +X (XXX) XXX-0000"},
      {"12", "To SMS +X (XXX) XXX-12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone.value_or("none"));
    MFAPhoneResponse response;
    response.phoneNumber = c.phone;
    const auto [form, screen] =
        settings::SecSettingsAMFormBuilder::makeMFAVerifyCodeScreen(response);
    EXPECT_EQ(screen->body, c.body);
    EXPECT_EQ(form.name, "mfaChangePhoneNumber");
    EXPECT_EQ(form.form->screens.at(0), screen);
    ASSERT_EQ(screen->buttons.size(), 2U);
    EXPECT_EQ(screen->buttons[0].text, "VERIFY CODE");
    // Verify validates the code field before acting. Resend skips validation, so it works while
    // the code is still empty.
    EXPECT_FALSE(screen->buttons[0].skipValidation);
    EXPECT_EQ(screen->buttons[1].text, "RESEND CODE");
    EXPECT_TRUE(screen->buttons[1].skipValidation);
    ASSERT_EQ(screen->fields.size(), 1U);
    EXPECT_EQ(screen->fields[0].name, "code");
    EXPECT_EQ(screen->fields[0].type, Type::securityCode);
  }
}

// ---- buttons

TEST_F(SecuritySettingsFormTest, ResendIsOutlinedAndAlwaysOnVerifyNeedsTheCode) {
  const PresentedForm shown(phoneForm());
  // The send button is filled in the primary colour and disabled while the phone form is empty.
  const auto& send = shown.screen->page().screenButtons().at(0);
  EXPECT_EQ(send->config(), uikit::FancyButton::Config::normal);
  EXPECT_EQ(send->background(), uikit::Styles::color(uikit::Styles::Color::primary));
  EXPECT_FALSE(send->isEnabled());

  const auto code = acceptPhone(shown);
  ASSERT_NE(code, shown.screen);
  const auto& verify = code->page().screenButtons().at(0);
  const auto& resend = code->page().screenButtons().at(1);
  EXPECT_EQ(verify->config(), uikit::FancyButton::Config::normal);
  EXPECT_EQ(verify->background(), uikit::Styles::color(uikit::Styles::Color::primary));
  // Resend is outlined in the text colour and enabled at once because it skips validation; verify
  // waits for a code.
  EXPECT_EQ(resend->config(), uikit::FancyButton::Config::outline);
  EXPECT_EQ(resend->background(), uikit::Styles::color(uikit::Styles::Color::text));
  EXPECT_FALSE(verify->isEnabled());
  EXPECT_TRUE(resend->isEnabled());
  // Typing a code makes the screen valid, which enables verify.
  PresentedForm::type(*code, "code", "246810");
  EXPECT_TRUE(verify->isEnabled());
}

// ---- requests

TEST_F(SecuritySettingsFormTest, EachActionSendsExactlyItsAttributes) {
  // One run sends, in order, the phone update, a resend, the verification, an e-mail update and a
  // password update; sent() must list exactly these five.
  const PresentedForm phone(phoneForm());
  const auto code = acceptPhone(phone);
  rig_.session->script(httpAnswer(200, kResendAnswer));
  // The resend reuses the kept password and the number the service returned.
  ASSERT_TRUE(PresentedForm::tap(*code, 1));
  // The resend's confirmation alert is dismissed before the code is typed.
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  drive::settle();
  PresentedForm::type(*code, "code", "246810");
  // An empty JSON object answers the verification as a success.
  rig_.session->script(httpAnswer(200, "{}"));
  ASSERT_TRUE(PresentedForm::tap(*code, 0));

  const PresentedForm email(emailForm());
  PresentedForm::fill(*email.screen, kEmailAnswers);
  rig_.session->script(httpAnswer(200, "{}"));
  ASSERT_TRUE(PresentedForm::tap(*email.screen, 0));

  const PresentedForm password(passwordForm());
  PresentedForm::fill(*password.screen, kPasswordAnswers);
  rig_.session->script(httpAnswer(200, "{}"));
  ASSERT_TRUE(PresentedForm::tap(*password.screen, 0));

  const auto requests = sent();
  struct Expected {
    const char* method;
    const char* path;
    boost::json::object body;
  };
  // The first phone request carries the typed digits, while the resend carries the service's
  // number. The verification uses the resend's token, token-2, not token-1. The e-mail body omits
  // its confirmation field; the password body keeps its confirmation.
  const std::vector<Expected> expected{
      {"PATCH",
       "mfa/phone_number",
       {{"current_password", kPassword}, {"phone", "5551234567"}, {"mfa_channel", "sms"}}},
      {"PATCH",
       "mfa/phone_number",
       {{"mfa_channel", "sms"}, {"phone", "+15551234567"}, {"current_password", kPassword}}},
      {"POST",
       "mfa/check_verification_code",
       {{"code", "246810"},
        {"mfa_channel", "sms"},
        {"phone", "+15551234567"},
        {"mfa_token", "token-2"}}},
      {"PATCH", "security/email", {{"current_password", kPassword}, {"email", "new@example.com"}}},
      {"PATCH",
       "security/password",
       {{"current_password", kPassword},
        {"password", "Newer-pass-2"},
        {"password_confirmation", "Newer-pass-2"}}},
  };
  ASSERT_EQ(requests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].path);
    EXPECT_EQ(requests[i].method, expected[i].method);
    EXPECT_EQ(requests[i].path, expected[i].path);
    // Bodies compare as JSON objects, so key order does not matter.
    EXPECT_EQ(requests[i].body, expected[i].body);
  }
}

TEST_F(SecuritySettingsFormTest, ActionsStopSilentlyWithoutWhatTheyNeed) {
  const PresentedForm phone(phoneForm());
  PresentedForm::type(*phone.screen, "phone", "5551234567");
  // No current password; no kept answer to verify with or resend from.
  for (const char* action :
       {"mfaUpdatePhoneNumber", "mfaVerifySecurityCode", "mfaResendSecurityCode", "unknown"}) {
    // Each call must return without a request, a HUD or an alert. The update lacks the password,
    // verify and resend lack a verification item, and the unknown name matches no action.
    phone.model->handleAction(action, phone.screen);
  }
  drive::settle();
  // This accept sends the only request the test expects and shows the HUD once.
  const auto code = acceptPhone(phone);
  auto& model = static_cast<AMSecSettingsModel&>(*code->model());
  model.screenLeft();  // the kept password gone: a resend has nothing to send
  model.handleAction("mfaResendSecurityCode", code);
  drive::settle();
  // The single request is the accept; the resend after screenLeft added none.
  EXPECT_EQ(sent().size(), 1U);
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
  EXPECT_EQ(drive::presentedAlert(), nullptr);
}

// ---- the flow

TEST_F(SecuritySettingsFormTest, AnAcceptedNumberPushesTheCodeScreenWithANewModel) {
  // The owner is passed in to prove the code screen inherits it.
  const auto owner = std::make_shared<CountingDelegate>();
  const PresentedForm shown(phoneForm(), owner);
  const auto code = acceptPhone(shown);
  ASSERT_NE(code, shown.screen);
  EXPECT_EQ(shown.navigation->viewControllers().size(), 2U);
  // The code screen has its own model, holding empty answers, the answer's token and number, and
  // the current password moved from the phone form's model.
  const auto& model = static_cast<const AMSecSettingsModel&>(*code->model());
  EXPECT_NE(code->model(), shown.screen->model());
  EXPECT_TRUE(model.formResults().empty());
  ASSERT_TRUE(model.mfaVerificationItem());
  EXPECT_EQ(model.mfaVerificationItem()->mfaToken->view(), "token-1");
  EXPECT_EQ(model.mfaVerificationItem()->phoneNumber, "+15551234567");
  EXPECT_EQ(model.currentPassword().view(), kPassword);
  EXPECT_EQ(code->delegate(), owner);
  EXPECT_EQ(code->formScreen()->body, "To SMS +X (XXX) XXX-4567");
  // The phone form's model no longer holds the password once it has moved.
  EXPECT_TRUE(shown.model->currentPassword().empty());
  EXPECT_EQ(hud_->calls, (std::vector<std::string>{"show", "dismiss"}));
}

TEST_F(SecuritySettingsFormTest, ResendSwapsInTheNewAnswerAndSaysSo) {
  const PresentedForm shown(phoneForm());
  const auto code = acceptPhone(shown);
  // A partial code typed before the resend must survive it.
  PresentedForm::type(*code, "code", "12");
  rig_.session->script(httpAnswer(200, kResendAnswer));
  ASSERT_TRUE(PresentedForm::tap(*code, 1));
  // A resend shows an untitled alert and pushes no other screen.
  const auto alert = drive::presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), std::nullopt);
  EXPECT_EQ(alertMessage(), "We've sent you a code");
  const auto& model = static_cast<const AMSecSettingsModel&>(*code->model());
  // The model now verifies with the resend's token.
  EXPECT_EQ(model.mfaVerificationItem()->mfaToken->view(), "token-2");
  EXPECT_EQ(shown.top(), code);
  EXPECT_EQ(*model.formResults().at("code").text(), "12");
}

TEST_F(SecuritySettingsFormTest, ATapEndsTheEditingSoTheFieldReportsFirst) {
  const PresentedForm shown(phoneForm());
  const auto code = acceptPhone(shown);
  // The code screen's only field, as its text input view.
  const auto input =
      std::dynamic_pointer_cast<ActionMessageTextInputFieldView>(code->page().fieldViews().at(0));
  ASSERT_TRUE(drive::focus(*input->textField()));
  // Typing while focused does not yet write an answer; the field reports when editing ends.
  drive::type(*input->textField(), "1357");
  EXPECT_FALSE(code->model()->formResults().contains("code"));
  rig_.session->script(httpAnswer(200, kResendAnswer));
  ASSERT_TRUE(PresentedForm::tap(*code, 1));
  // The tap ends editing first, so the typed code is stored before the action runs.
  EXPECT_FALSE(input->textField()->isFirstResponder());
  EXPECT_EQ(*code->model()->formResults().at("code").text(), "1357");
}

TEST_F(SecuritySettingsFormTest, SuccessesCloseTheFormAndTellTheOwnerAsEachShould) {
  // Each case names a form maker, the answers to fill, and the number of updates the owner should
  // count.
  struct Case {
    const char* name;
    Built (*form)();
    Typed answers;
    int updates;
  };
  // An e-mail change tells the owner once; a password change closes the form without telling it.
  const std::vector<Case> cases{
      {"e-mail", &emailForm, kEmailAnswers, 1},
      {"password", &passwordForm, kPasswordAnswers, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto owner = std::make_shared<CountingDelegate>();
    const PresentedForm shown(c.form(), owner);
    PresentedForm::fill(*shown.screen, c.answers);
    rig_.session->script(httpAnswer(200, "{}"));
    ASSERT_TRUE(PresentedForm::tap(*shown.screen, 0));
    EXPECT_FALSE(shown.shown());
    EXPECT_EQ(owner->updates, c.updates);
  }
  // A verified code closes the form and tells the owner.
  const auto owner = std::make_shared<CountingDelegate>();
  const PresentedForm phone(phoneForm(), owner);
  const auto code = acceptPhone(phone);
  PresentedForm::type(*code, "code", "246810");
  rig_.session->script(httpAnswer(200, "{}"));
  ASSERT_TRUE(PresentedForm::tap(*code, 0));
  EXPECT_FALSE(phone.shown());
  EXPECT_EQ(owner->updates, 1);
  // A verified code also clears the kept password.
  EXPECT_TRUE(static_cast<const AMSecSettingsModel&>(*code->model()).currentPassword().empty());
}

TEST_F(SecuritySettingsFormTest, AFailureShowsTheServicesErrorAndKeepsEverything) {
  const auto owner = std::make_shared<CountingDelegate>();
  const PresentedForm shown(phoneForm(), owner);
  const auto code = acceptPhone(shown);
  PresentedForm::type(*code, "code", "000000");
  // A 422 answer whose error_message becomes the alert's message.
  rig_.session->script(httpAnswer(422, R"({"error_message":"That code is not valid."})"));
  ASSERT_TRUE(PresentedForm::tap(*code, 0));
  const auto alert = drive::presentedAlert();
  ASSERT_NE(alert, nullptr);
  // The title is fixed; only the message comes from the service.
  EXPECT_EQ(alert->title(), "Oops, something went wrong");
  EXPECT_EQ(alertMessage(), "That code is not valid.");
  const auto& model = static_cast<const AMSecSettingsModel&>(*code->model());
  // A failure keeps the password and the typed code, tells the owner nothing, and re-enables
  // verify for another try.
  EXPECT_EQ(model.currentPassword().view(), kPassword);
  EXPECT_EQ(*model.formResults().at("code").text(), "000000");
  EXPECT_EQ(owner->updates, 0);
  EXPECT_TRUE(code->page().screenButtons().at(0)->isEnabled());
}

TEST_F(SecuritySettingsFormTest, ASecondTapWhileARequestRunsIsRefused) {
  const PresentedForm shown(emailForm());
  PresentedForm::fill(*shown.screen, kEmailAnswers);
  const auto& save = shown.screen->page().screenButtons().at(0);
  // hold keeps scripted answers back until release, so the first request stays running.
  rig_.session->hold();
  rig_.session->script(httpAnswer(422, R"({"error_message":"No"})"));
  ASSERT_TRUE(PresentedForm::tap(*shown.screen, 0));
  // The loading button takes no tap; the action reached by any other way is refused too.
  EXPECT_FALSE(PresentedForm::tap(*shown.screen, 0));
  // The same action reached directly, not through the button, is refused while the request runs.
  shown.model->handleAction("localSecuritySettingsUpdateEmail", shown.screen);
  drive::settle();
  EXPECT_EQ(sent().size(), 1U);
  // The button shows loading for the whole of the request.
  EXPECT_TRUE(save->loading());
  rig_.session->release();
  drive::settle();
  // Release delivers the failure: loading ends, the button is enabled again, and an alert waits
  // for OK.
  EXPECT_FALSE(save->loading());
  EXPECT_TRUE(save->isEnabled());
  ASSERT_TRUE(drive::tapAlertAction("OK"));
  // Once the alert is gone, the same button sends a second request.
  rig_.session->script(httpAnswer(200, "{}"));
  ASSERT_TRUE(PresentedForm::tap(*shown.screen, 0));
  EXPECT_EQ(sent().size(), 2U);
}

// ---- secrets

TEST_F(SecuritySettingsFormTest, TheKeptPasswordGoesOnCancelAndBack) {
  {
    const PresentedForm shown(phoneForm());
    const auto code = acceptPhone(shown);
    const auto& model = static_cast<const AMSecSettingsModel&>(*code->model());
    ASSERT_FALSE(model.currentPassword().empty());
    // Cancel on the code screen dismisses the form and clears the kept password.
    code->cancelButtonTapped();
    drive::settle();
    EXPECT_FALSE(shown.shown());
    EXPECT_TRUE(model.currentPassword().empty());
  }
  const PresentedForm shown(phoneForm());
  const auto code = acceptPhone(shown);
  const auto& model = static_cast<const AMSecSettingsModel&>(*code->model());
  // Popping back to the phone screen clears it too.
  shown.navigation->popViewController(false);
  drive::settle();
  EXPECT_TRUE(model.currentPassword().empty());
  // Dismissed by its presenter.
  const auto again = acceptPhone(shown);
  const auto& kept = static_cast<const AMSecSettingsModel&>(*again->model());
  ASSERT_FALSE(kept.currentPassword().empty());
  shown.navigation->dismiss(false);
  drive::settle();
  EXPECT_FALSE(shown.shown());
  EXPECT_TRUE(kept.currentPassword().empty());
}

TEST_F(SecuritySettingsFormTest, ReleasedSecretsAreZeroed) {
  std::vector<std::string> wiped;
  // Records each buffer a SecretText reports as zeroed.
  SecretText::setWipeObserver([&wiped](std::string_view zeroed) { wiped.emplace_back(zeroed); });
  {
    const PresentedForm shown(phoneForm());
    // Leaving this scope drops the form and its screens.
    acceptPhone(shown);
  }
  // Settling lets any deferred releases run before the observer is removed.
  drive::settle();
  // Resetting the observer stops later wipes from writing into this test's vector once it is gone.
  SecretText::setWipeObserver(nullptr);
  const auto zero = [](const std::string& buffer) {
    return std::ranges::all_of(buffer, [](char c) { return c == '\0'; });
  };
  // Every recorded buffer must hold only zero bytes.
  EXPECT_TRUE(std::ranges::all_of(wiped, zero));
  // The kept password, the typed password and the request's password, at their full length.
  const auto holdsPassword = [](const std::string& buffer) {
    // Counts buffers at least as long as the password; at least three are expected.
    return buffer.size() >= std::string_view(kPassword).size();
  };
  EXPECT_GE(std::ranges::count_if(wiped, holdsPassword), 3);
}

}  // namespace security_settings_form_test
}  // namespace halvoran::forms
