/*
 * Runs the security-settings forms by routing each screen action through a table to a handler that
 * sends one request. Every handler builds a fresh JSON body from the answers and passes it to
 * `submit`. `submit` takes the screen's request slot and shows the HUD. On the main queue it wipes
 * the body, frees the slot, and then shows the error or runs the handler's success step. An
 * accepted phone number builds a new model for the code screen, which carries the verification
 * item and a copy of the current password so the code can be resent from there.
 */
#include "forms/settings/AMSecSettingsModel.h"

#include <halvoran/MFAPhoneResponse.h>

#include <boost/json.hpp>
#include <functional>

#include "core/effects/SecurityEffects.h"
#include "forms/model/EmailPattern.h"
#include "forms/settings/SettingsAMFormScreen.h"
#include "model/helpers/StringHelpers.h"
#include "platform/texts/AccountTexts.h"
#include "platform/ui/controller/NavigationController.h"
#include "settings/security/SecSettingsAMFormBuilder.h"
#include "uikit/alerts/AlertBuilder.h"
#include "uikit/controllers/ViewControllerUtilities.h"
#include "uikit/helpers/InstalledEffectPorts.h"
#include "uikit/helpers/InstalledHud.h"
#include "uikit/theme/Styles.h"
#include "uikit/theme/ThemeConfiguration.h"

namespace halvoran::forms {

namespace sec_settings_model_detail {

// Answer names double as request keys, because `answersExcept` sends each answer under its own
// name.
constexpr const char* kCurrentPassword = "current_password";
constexpr const char* kEmail = "email";
constexpr const char* kConfirmEmail = "confirmThisEmail";
constexpr const char* kPassword = "password";
constexpr const char* kConfirmPassword = "password_confirmation";
constexpr const char* kPhone = "phone";
constexpr const char* kChannel = "mfa_channel";
constexpr const char* kToken = "mfa_token";
constexpr const char* kCode = "code";
// Passwords need more characters than this.
constexpr std::size_t kShortestRefusedLength = 7;

// Action names matched in `handleAction`; the resend action is also the one secondary button.
constexpr const char* kUpdatePhone = "mfaUpdatePhoneNumber";
constexpr const char* kVerifyCode = "mfaVerifySecurityCode";
constexpr const char* kResendCode = "mfaResendSecurityCode";
constexpr const char* kUpdateEmail = "localSecuritySettingsUpdateEmail";
constexpr const char* kChangePassword = "localSecuritySettingsChangePassword";

// The answers wiped when the model goes.
constexpr const char* kSecretAnswers[] = {kCurrentPassword, kPassword, kConfirmPassword, kCode};

using Attributes = std::shared_ptr<boost::json::object>;
// The shape shared by the core effects used here: dependencies, ports, request parameters, and a
// completion taking either an error or a `T`.
template <class T>
using Effect = void (*)(const core::DI&, const core::EffectPorts&, net::Parameters,
                        std::function<void(core::Outcome<T>)>);
using Screen = std::shared_ptr<SettingsAMFormScreen>;

// Zeroes every text of a request's attributes once the request has ended.
void wipeTexts(boost::json::object& attrs) {
  for (auto& entry : attrs) {
    // Zeroes each JSON string over its whole capacity, unused tail included; values that are not
    // strings are only dropped.
    if (auto* text = entry.value().if_string()) SecretText::wipe(text->data(), text->capacity());
  }
  // Emptied after wiping, so a wiped body cannot be sent again.
  attrs.clear();
}

// Sends `attrs` through `effect` under the HUD, one request of the screen at a time; the answer
// comes back on the main queue, where a failure shows its alert and a success goes on.
template <class T>
void submit(const Screen& screen, Attributes attrs, Effect<T> effect,
            std::function<void(T&)> onSuccess) {
  // When the slot is refused nothing is sent, but the body is still wiped because no completion
  // will ever do it.
  if (!screen->beginRequest()) return wipeTexts(*attrs);
  if (const auto hud = uikit::installedHud()) hud->showThemed(true);
  effect(uikit::ThemeConfiguration::container(), uikit::installedEffectPorts(), attrs,
         [screen, attrs, onSuccess](core::Outcome<T> outcome) {
           // The outcome is moved into a shared pointer, so the main-queue closure copies only the
           // pointer.
           auto shared = std::make_shared<core::Outcome<T>>(std::move(outcome));
           uikit::runOnMain([screen, attrs, onSuccess, shared] {
             if (const auto hud = uikit::installedHud()) hud->dismissThemed();
             // The body is wiped and the slot freed before either branch runs, so the user can
             // retry at once after an error.
             wipeTexts(*attrs);
             screen->endRequest();
             // An error ends here: the success step never runs and the stored answers are left as
             // they were.
             if (const auto* error = std::get_if<net::CError>(shared.get())) {
               return screen->presentError(*error);
             }
             // Only reached when the outcome is not an error, so it must hold a `T`.
             onSuccess(std::get<T>(*shared));
           });
         });
}

// The whole form closes; the delegate, when asked and still there, is told afterwards.
void closeForm(const SettingsAMFormScreen& screen, bool tellDelegate) {
  // Dismisses the navigation controller holding the form, so every screen pushed onto it goes too.
  if (const auto navigation = screen.navigationController()) {
    navigation->dismiss(uikit::transitionsAnimate());
  }
  if (!tellDelegate) return;
  if (const auto delegate = screen.delegate()) delegate->didUpdateField();
}

}  // namespace sec_settings_model_detail

MFAVerificationItem MFAVerificationItem::take(MFAPhoneResponse& response) {
  MFAVerificationItem item;
  // The access token is copied into a secret and then zeroed in the response; the MFA token is
  // moved out by `take`, which also leaves the response's optional empty.
  item.accessToken = SecretText(response.accessToken);
  SecretText::wipe(response.accessToken);
  if (response.mfaToken) item.mfaToken = SecretText::take(response.mfaToken);
  item.phoneNumber = response.phoneNumber;
  item.mfaChannel = response.mfaChannel;
  return item;
}

AMSecSettingsModel::AMSecSettingsModel(model::ActionMessages actionMessages, Answers formResults,
                                       std::int64_t currentPatient, Callback succsessCallback,
                                       std::optional<MFAVerificationItem> mfaVerificationItem,
                                       SecretText currentPassword)
    : SettingsAMModel(std::move(actionMessages), std::move(formResults), currentPatient,
                      std::move(succsessCallback)),
      mfaVerificationItem_(std::move(mfaVerificationItem)),
      currentPassword_(std::move(currentPassword)) {}

// Only the password, confirmation and code answers are zeroed; the e-mail answers are left as they
// are.
AMSecSettingsModel::~AMSecSettingsModel() {
  for (const char* name : sec_settings_model_detail::kSecretAnswers) {
    const auto entry = formResults().find(name);
    if (entry == formResults().end()) continue;
    if (auto* text = entry->second.text()) SecretText::wipe(*text);
  }
}

// Patient 0, no verification item, and an empty kept password, so `resendCode` does nothing on
// such a model.
std::shared_ptr<AMSecSettingsModel> AMSecSettingsModel::make(model::ActionMessages actionMessages) {
  return std::make_shared<AMSecSettingsModel>(std::move(actionMessages), Answers{}, 0,
                                              defaultSuccsessCallback(), std::nullopt,
                                              SecretText());
}

// ---- checks

bool AMSecSettingsModel::validate(const Screen& screen) const {
  return allFieldsPass(screen, [this](const Field& field) { return fieldPasses(field); });
}

// Null both when the name has no answer and when its answer is not a single text, such as a list.
const std::string* AMSecSettingsModel::answer(const std::string& name) const {
  const auto entry = formResults().find(name);
  return entry == formResults().end() ? nullptr : entry->second.text();
}

// The first rule that applies decides; a confirmation whose partner has no text falls through to
// the plain "has an answer" rule.
bool AMSecSettingsModel::fieldPasses(const Field& field) const {
  using namespace sec_settings_model_detail;
  // Optional or unnamed fields always pass.
  if (!field.required.value_or(false) || !field.name) return true;
  const std::string& name = *field.name;
  const auto* own = answer(name);
  // The limit is exclusive: "abc12345" has 8 characters and passes, while "abc1234" has 7 and
  // fails.
  const auto longEnough = [](const std::string& text) {
    return model::characterCount(text) > kShortestRefusedLength;
  };
  // The current and the new password share the length rule; it applies only once the field has
  // text.
  if (own && (name == kCurrentPassword || name == kPassword)) return longEnough(*own);
  if (own && name == kEmail) return matchesEmailPattern(*own);
  // A confirmation is compared only with its own partner: the e-mail confirmation with the e-mail,
  // the password confirmation with the new password.
  const char* partner = name == kConfirmEmail      ? kEmail
                        : name == kConfirmPassword ? kPassword
                                                   : nullptr;
  const auto* partnerAnswer = partner ? answer(partner) : nullptr;
  if (own && partnerAnswer) return *own == *partnerAnswer;
  // Passes when any value, text or not, is stored under the name; an unanswered field fails.
  return formResults().contains(name);
}

ui::Color AMSecSettingsModel::buttonColor(const std::string& action) const {
  return uikit::Styles::color(isSecondaryButton(action) ? uikit::Styles::Color::text
                                                        : uikit::Styles::Color::primary);
}

bool AMSecSettingsModel::isSecondaryButton(const std::string& action) const {
  return action == sec_settings_model_detail::kResendCode;
}

// ---- actions

void AMSecSettingsModel::handleAction(const std::string& action,
                                      const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  using Handler = void (AMSecSettingsModel::*)(const std::shared_ptr<SettingsAMFormScreen>&);
  // A linear lookup by string comparison; an action missing from the table goes to the base model.
  static const std::pair<const char*, Handler> kActions[] = {
      {kUpdatePhone, &AMSecSettingsModel::updatePhoneNumber},
      {kVerifyCode, &AMSecSettingsModel::verifyCode},
      {kResendCode, &AMSecSettingsModel::resendCode},
      {kUpdateEmail, &AMSecSettingsModel::updateEmail},
      {kChangePassword, &AMSecSettingsModel::changePassword},
  };
  for (const auto& [name, handler] : kActions) {
    if (action == name) return (this->*handler)(screen);
  }
  SettingsAMModel::handleAction(action, screen);
}

// Once the kept password is gone, `resendCode` returns without sending anything.
void AMSecSettingsModel::screenLeft() {
  currentPassword_.clear();
}

// Builds a fresh object holding copies of the text and list answers, skipping `left`; answers of
// any other kind are left out. Because `submit` wipes only this copy, the stored answers stay
// intact for a retry.
std::shared_ptr<boost::json::object> AMSecSettingsModel::answersExcept(const char* left) const {
  auto attrs = std::make_shared<boost::json::object>();
  for (const auto& [name, value] : formResults()) {
    if (left && name == left) continue;
    if (const auto* text = value.text()) {
      (*attrs)[name] = *text;
    } else if (const auto* texts = value.texts()) {
      (*attrs)[name] = boost::json::value_from(*texts);
    }
  }
  return attrs;
}

std::shared_ptr<AMSecSettingsModel> AMSecSettingsModel::self(
    const SettingsAMFormScreen& screen) const {
  // The success steps capture this shared pointer, so the model stays alive until the answer
  // arrives even if the screen has gone.
  return std::static_pointer_cast<AMSecSettingsModel>(screen.model());
}

void AMSecSettingsModel::updatePhoneNumber(const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  const auto* password = answer(kCurrentPassword);
  // Without a current password no request is sent and nothing is shown.
  if (!password) return;
  // Held in a shared pointer because `SecretText` cannot be copied and the closure has to be
  // copyable to become a `std::function`.
  auto kept = std::make_shared<SecretText>(*password);
  submit<MFAPhoneResponse>(
      screen, answersExcept(nullptr), &core::updateMFAPhoneNumber,
      [screen, kept](MFAPhoneResponse& response) {
        // The code screen is built from the response before `take` wipes its tokens and empties
        // its MFA token.
        auto [form, codeScreen] =
            settings::SecSettingsAMFormBuilder::makeMFAVerifyCodeScreen(response);
        // The code screen's model starts with no answers and takes the verification item and the
        // kept password.
        auto model = std::make_shared<AMSecSettingsModel>(
            std::move(form), Answers{}, 0, defaultSuccsessCallback(),
            MFAVerificationItem::take(response), std::move(*kept));
        const auto next = SettingsAMFormScreen::make(std::move(codeScreen), std::move(model));
        // Passing the delegate on lets a verified code tell the same field that opened the form.
        next->setDelegate(screen->delegate());
        if (const auto navigation = screen->navigationController()) {
          navigation->pushViewController(next, uikit::transitionsAnimate());
        }
      });
}

void AMSecSettingsModel::verifyCode(const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  const auto& item = mfaVerificationItem_;
  // All three values from the phone answer are needed; if any is missing no request is sent.
  if (!item || !item->mfaChannel || !item->phoneNumber || !item->mfaToken) return;
  // The code typed by the user is sent together with the channel, number and token from the
  // earlier answer, and all of it is wiped with the body.
  auto attrs = answersExcept(nullptr);
  (*attrs)[kChannel] = *item->mfaChannel;
  (*attrs)[kPhone] = *item->phoneNumber;
  (*attrs)[kToken] = item->mfaToken->view();
  submit<bool>(screen, std::move(attrs), &core::verifyMFACode,
               [screen, model = self(*screen)](bool&) {
                 // The kept password is no longer needed once the code is verified.
                 model->currentPassword_.clear();
                 closeForm(*screen, true);
               });
}

void AMSecSettingsModel::resendCode(const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  const auto& item = mfaVerificationItem_;
  // Resending needs the kept password, which is cleared when the screen is left or after a
  // successful request.
  if (!item || !item->mfaChannel || !item->phoneNumber || currentPassword_.empty()) return;
  // The body is built from the stored item and the kept password, not from the answers, and it
  // goes through the same effect as a new number.
  auto attrs = std::make_shared<boost::json::object>();
  (*attrs)[kChannel] = *item->mfaChannel;
  (*attrs)[kPhone] = *item->phoneNumber;
  (*attrs)[kCurrentPassword] = currentPassword_.view();
  submit<MFAPhoneResponse>(
      screen, std::move(attrs), &core::updateMFAPhoneNumber,
      [screen, model = self(*screen)](MFAPhoneResponse& response) {
        // Replaces the item, so the tokens of the earlier one are wiped as the new ones move in.
        model->mfaVerificationItem_ = MFAVerificationItem::take(response);
        // Only a title is shown, and the user stays on the code screen.
        uikit::alertBuilder()
            ->init(screen, std::nullopt,
                   texts::localized(texts::MFAStrings::verfiyPageTitle, "We've sent you a code"),
                   ui::AlertControllerStyle::alert)
            ->present();
      });
}

void AMSecSettingsModel::updateEmail(const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  // The e-mail confirmation is checked in the form but is not sent to the service.
  submit<bool>(screen, answersExcept(kConfirmEmail), &core::updateSecurityEmail,
               [screen, model = self(*screen)](bool&) {
                 model->currentPassword_.clear();
                 closeForm(*screen, true);
               });
}

void AMSecSettingsModel::changePassword(const std::shared_ptr<SettingsAMFormScreen>& screen) {
  using namespace sec_settings_model_detail;
  // A changed password closes the form without telling the delegate.
  submit<bool>(screen, answersExcept(nullptr), &core::changePassword,
               [screen, model = self(*screen)](bool&) {
                 model->currentPassword_.clear();
                 closeForm(*screen, false);
               });
}

}  // namespace halvoran::forms
